#pragma once
#include <stdexcept>

// A configuration of that name is stored already.
class ControlMapAlreadyExists : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
