#pragma once
#include <stdexcept>

// A configuration name that cannot be the name of its file.
class ControlMapInvalidName : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
