#pragma once
// Upper-case names of the output jacks, as patch files store a cable's source.

constexpr long kTailleNomSortie = 24;  // longest name (OUT_SEQUENCE_TRIGG_PASn) is 23 characters

// The output jack of a name; 77 also for the alias "OUT_TRIGG_ON_CLAVIER";
// -1 for "None" and any other text. Case-sensitive, no trimming.
long IndexSortie(const char* nom);

// The name of an output jack; "None" for jack 48 (which has no name) and for
// numbers outside 0..158. Never null.
const char* NomSortie(long jack);
