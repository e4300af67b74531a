#pragma once

// Decimal text to numbers as the C locale reads it, whatever locale the host
// process chose (a decimal comma must not change how a preset file reads).
namespace TexteNombre
{
// strtod in the C locale: overflow gives an infinity, underflow 0, no
// number 0.
double Decimal(const char* texte);
// The nearest float, an infinity beyond the float range (no undefined
// conversion).
float EnFloat(double valeur);
} // namespace TexteNombre
