#pragma once
#include <cstddef>
#include <memory>

#include "ParamProgramme.h"

// The plug-in class. So far its parameter side: the program record, the
// default patch, reading values back, and the names and value texts of the
// parameters. The engine road of setParameter and the host shell come later.
class CKorvaner
{
public:
    // Bytes the host queries (getParameterName, getParameterLabel,
    // getParameterDisplay) write at most, NUL included. The host does not say
    // how large its buffer is; 18 bytes keep whole the longest text these
    // queries give for any index, "param -2147483648", as well as every short
    // name and every value a record can sensibly hold. Only absurd values
    // (1e30 from a damaged chunk) are cut, never written past the end.
    static constexpr size_t kTailleTexteHote = 18;
    // The text buffer ParamToValue and ParamName share; the next call of
    // either overwrites it.
    static constexpr size_t kTailleTexteParametre = 1024;
    // Indices below this may be bound to a MIDI controller.
    static constexpr int kNbrParametresMidi = 412;

    CKorvaner();
    CKorvaner(const CKorvaner&) = delete;
    CKorvaner& operator=(const CKorvaner&) = delete;

    ParamProgramme& Programme() { return *programme_; }
    const ParamProgramme& Programme() const { return *programme_; }

    // The stored value of 0..798 as it is (a cable gives its output jack or
    // -1); 0 for any other index.
    float getParameter(int index);
    // Store step only: writes the value into the index's slot (0..798, every
    // other index ignored). Converting the group for the engine and the echo
    // to the editor are not built yet.
    void setParameter(int index, float value);
    // Lays the default patch over the current record.
    void KorvanerDefaut();

    void getParameterName(int index, char* text);
    void getParameterLabel(int index, char* label);
    void getParameterDisplay(int index, char* text);
    const char* ParamToValue(int index);
    const char* ParamName(int index);
    bool TestParametreMidi(int index);

    static void TransformIndexToIndexGeneral(long* general, long index, long kind);
    static void TransformIndexGeneralToIndex(long general, long* index, long* kind, long* sub);

    // Jack names and the connection table (constant tables, no instance state).
    static long GetIndexEntree(long index);        // input jack of a connection parameter, -1 none
    static long GetIndexSortie(char* name);        // output jack of a name, -1 for "None" or unknown
    static void GetNomSortie(char* text, long output);  // at least kTailleNomSortie bytes

private:
    std::unique_ptr<ParamProgramme> programme_;
    char texteParametre_[kTailleTexteParametre] = {};
};
