#pragma once
#include <vector>

#include "DescripteurTable.h"

// The read-only tables the engine builds once and lends to its modules. A
// module that is not given a table builds its own with the same builders.
class TablesPartagees
{
public:
    static constexpr long kTailleSinus = 8192;      // sine points; one more closes the cycle
    static constexpr long kTaillePuissance = 8192;  // points of each power table
    static constexpr float kPuissanceMin = -3.0f;   // exponent range of the power tables
    static constexpr float kPuissanceMax = 3.0f;
    static constexpr long kTailleDemiTons = 1017;   // 2^((i - 508)/12)
    static constexpr long kCentreDemiTons = 508;
    static constexpr long kTailleTangente = 8192;
    static constexpr long kTailleVelocite = 127;
    static constexpr long kTailleDemiTons25 = 25;
    static constexpr long kTailleQuartes25 = 25;
    static constexpr long kTailleBend48 = 48;

    // The tables every engine of the process reads: built once, on the first
    // call from whichever thread, and neither changed nor freed afterwards.
    static const TablesPartagees& DuProcessus();

    void Construit();
    void Libere();
    bool EstConstruite() const { return !sinus_.empty(); }

    DescripteurTable Sinus() const;
    DescripteurTable Puissance512() const { return Puissance(puissance512_); }
    DescripteurTable Puissance8() const { return Puissance(puissance8_); }
    DescripteurTable Puissance64() const { return Puissance(puissance64_); }
    DescripteurTable Puissance10() const { return Puissance(puissance10_); }
    DescripteurTable Puissance16() const { return Puissance(puissance16_); }
    DescripteurTable Tangente() const;
    const std::vector<float>& DemiTons() const { return demiTons_; }
    const std::vector<float>& Velocite() const { return velocite_; }
    const std::vector<float>& DemiTons25() const { return demiTons25_; }
    const std::vector<float>& Quartes25() const { return quartes25_; }
    const std::vector<float>& Bend48() const { return bend48_; }

    // Builders, for the engine and for modules that must own a copy.
    static std::vector<float> ConstruitSinus();                 // 8192 + 1 points
    static std::vector<float> ConstruitPuissance(double base);  // 8192 points over [-3, 3)
    static std::vector<float> ConstruitDemiTons();
    static std::vector<float> ConstruitTangente();
    static std::vector<float> ConstruitVelocite();
    static std::vector<float> ConstruitDemiTons25();
    static std::vector<float> ConstruitQuartes25();
    static std::vector<float> ConstruitBend48();

private:
    static DescripteurTable Puissance(const std::vector<float>& t);

    std::vector<float> sinus_;
    std::vector<float> puissance512_, puissance8_, puissance64_, puissance10_, puissance16_;
    std::vector<float> demiTons_;
    std::vector<float> tangente_;
    std::vector<float> velocite_;
    std::vector<float> demiTons25_;
    std::vector<float> quartes25_;
    std::vector<float> bend48_;
};
