/*
 * Reads decimal text by the C locale's rules and narrows doubles to floats, turning finite values
 * beyond the float range into a signed infinity.
 */
#include "TexteNombre.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

double TexteNombre::Decimal(const char* texte)
{
    // Made once per process; if newlocale fails, plain strtod runs instead and follows the process
    // locale.
    static const locale_t kLocaleC = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    if (texte == nullptr)
        return 0.0;
    return kLocaleC != static_cast<locale_t>(nullptr) ? ::strtod_l(texte, nullptr, kLocaleC)
                                                      : std::strtod(texte, nullptr);
}

float TexteNombre::EnFloat(double valeur)
{
    // For example, 1e39 exceeds FLT_MAX and gives +infinity; NaN and infinities go to the cast
    // unchanged.
    if (std::isfinite(valeur) && std::fabs(valeur) > double(FLT_MAX))
        return valeur > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(valeur);
}
