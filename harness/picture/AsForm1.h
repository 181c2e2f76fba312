#pragma once

#include "AxesForm.h"

#include <utility>

// A form a test makes itself, serving as the program's Form1 while this
// object lives; whatever Form1 was before comes back afterwards.
template<class TFormClass>
class AsForm1
{
public:
    template<class... Arguments>
    explicit AsForm1(Arguments &&...arguments)
        : form(std::forward<Arguments>(arguments)...)
        , saved(Form1)
    {
        Form1 = &form;
    }
    ~AsForm1() { Form1 = saved; }
    AsForm1(const AsForm1 &) = delete;
    AsForm1 &operator=(const AsForm1 &) = delete;

    TFormClass form;

private:
    TAxesForm *saved;
};
