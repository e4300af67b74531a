#pragma once
#include <stdexcept>

// No configuration of that name is stored.
class ControlMapNotFound : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
