#pragma once

#include <functional>
#include <string>
#include <vector>

class QWidget;

class TObject
{
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject *Sender)>;

// A component is owned by the component that made it and destroyed with it,
// the last made first.
class TComponent : public TObject
{
public:
    explicit TComponent(TComponent *Owner);
    ~TComponent() override;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    std::string Name;

    TComponent *Owner() const { return m_owner; }
    TComponent *FindComponent(const std::string &name) const;

protected:
    void DestroyComponents();

private:
    TComponent *m_owner;
    std::vector<TComponent *> m_components;
};

// A component with a place on the screen, shown by a Qt widget.
class TControl : public TComponent
{
public:
    ~TControl() override;

    int Width() const;
    int Height() const;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    QWidget *Widget() const { return m_widget; }

protected:
    TControl(TComponent *Owner, QWidget *widget);

private:
    QWidget *m_widget;
};
