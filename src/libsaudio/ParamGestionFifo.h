#pragma once

// Command record of a delay line's read-mode command (code 2).
struct ParamGestionFifo
{
    long reserve = 0;      // not read
    long modeLecture = 4;  // read mode: 2 all-pass, 4 spline, 5 nearest, anything else linear
};
