#pragma once

// The look of the text displays, held by value in the style tables. Its
// fields come with the displays that draw it; subclasses add their own, so
// the destructor is virtual.
struct ADisplayStyle
{
    virtual ~ADisplayStyle() = default;
};
