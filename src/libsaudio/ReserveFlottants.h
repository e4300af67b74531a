#pragma once
#include "ReservePages.h"

// The delay lines' reservation: floats.
using ReserveFlottants = ReservePages<float>;
