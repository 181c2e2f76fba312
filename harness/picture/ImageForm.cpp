#include "ImageForm.h"

#include <deque>

ImageForm::ImageForm(int width, int height)
    : TAxesForm(nullptr, describe(width, height))
{
    Publish("Image1", Image1);
}

const TFormDescription &ImageForm::describe(int width, int height)
{
    // A form keeps a reference to its description, so each one made stays.
    static std::deque<TFormDescription> descriptions;
    return descriptions.emplace_back(TFormDescription{
            .Name = "ImageForm",
            .Caption = "ImageForm",
            .Width = width + 40,
            .Height = height + 60,
            .Font = {},
            .Controls
            = {{.Class = TControlClass::Image, .Name = "Image1", .Width = width, .Height = height}},
    });
}
