#pragma once

// Settings record of the saturator. The curve is fixed, so the record carries
// nothing; it exists so that the saturator is driven like every other module.
struct ParamWaveShape
{
};
