#pragma once

#include "Controls.h"
#include "Graphics.h"

#include <memory>

// An image area showing a bitmap 1:1 from its top-left corner. The bitmap is
// made on the first use of Canvas, at the control's size then, and keeps that
// size; until it exists the control shows nothing of its own.
class TImage : public TControl
{
public:
    explicit TImage(TComponent *Owner);
    ~TImage() override;

    TCanvas *Canvas();

private:
    std::unique_ptr<TCanvas> m_canvas;
};
