#pragma once
// The keys of the preset text file "Parametres": for each parameter index
// 0..798 the upper-case word that names it in a file, the kind of its entry
// and, for a cable, the input jack it drives. The key set is the
// compatibility surface of every stored preset: each key is transcribed
// exactly, once, in VocabulaireFichier.cpp.

constexpr int kLongueurMaxCle = 29;   // longest key ("INPUT_TRIG_OFF_LFO_SEQUENCEUR")
constexpr int kTailleCle = 30;        // key buffers: the key and its terminator

// Kind of a parameter's entry in the file.
enum class GenreCle
{
    Aucune,     // no key: nothing is written
    Valeur,     // a value, written as a float
    Brouillee,  // a value written as four encoded integers
    Cable,      // the name of the output jack plugged into the input
    Momentanee, // a momentary switch: written as 0, ignored on reading
};

// Selector keys: recognised on reading and ignored; never written.
constexpr const char* kCleSelecteurFichier = "FICHIER_MENU";
constexpr const char* kCleSelecteurBanque = "BANQUE_MENU";
constexpr const char* kCleSelecteurInstrument = "INSTRUMENT_MENU";

namespace VocabulaireFichier
{
// The key of an index, "" for an index without one (or outside 0..798).
const char* Cle(long index);
GenreCle Genre(long index);
// The input jack a cable key drives, -1 for every other index.
long EntreeCable(long index);
// The parameter whose record slot a key carries: its own index, except the
// chorus pair, whose two keys carry each other's parameter (every stored
// preset depends on it).
long ParametrePorte(long index);
// The index of a key as the key lookup knows it, -1 for a key it does not
// know (the 47 mixer link, clip and invert keys among them).
long IndexDeCleConnue(const char* cle);
// The index whose slot storing a key writes, -1 for a key that stores
// nothing (unknown, momentary, selector).
long IndexDeCleStockee(const char* cle);
// Whether the index's value is hidden behind the encoder in a file.
bool EstBrouillee(long index);
} // namespace VocabulaireFichier
