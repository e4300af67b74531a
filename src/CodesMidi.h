#pragma once
#include <cstdint>

// MIDI status bytes and the controller numbers the plug-in treats apart,
// named once for the MIDI front and the ring that holds MIDI during loads.
namespace codes_midi
{
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kPression = 0xA0;      // polyphonic key pressure
constexpr uint8_t kControle = 0xB0;
constexpr uint8_t kProgramme = 0xC0;
constexpr uint8_t kPressionCanal = 0xD0;
constexpr uint8_t kBend = 0xE0;
constexpr uint8_t kSysteme = 0xF0;       // and above: system messages
constexpr uint8_t kMasqueType = 0xF0;
constexpr uint8_t kMasqueCanal = 0x0F;
constexpr uint8_t kMasqueDonnee = 0x7F;

constexpr uint8_t kCtrlBanque = 0;
constexpr uint8_t kCtrlMolette = 1;
constexpr uint8_t kCtrlDonnee = 6;         // data entry, MSB
constexpr uint8_t kCtrlSousBanque = 32;
constexpr uint8_t kCtrlDonneeFine = 38;    // data entry, LSB
constexpr uint8_t kCtrlSustain = 64;
constexpr uint8_t kCtrlIncrement = 96;
constexpr uint8_t kCtrlDecrement = 97;
constexpr uint8_t kCtrlNrpnFin = 98;       // NRPN LSB
constexpr uint8_t kCtrlNrpnDebut = 99;     // NRPN MSB
constexpr uint8_t kCtrlRpnFin = 100;       // RPN LSB
constexpr uint8_t kCtrlRpnDebut = 101;     // RPN MSB
constexpr uint8_t kCtrlModesCanal = 120;   // 120..127: channel mode messages
constexpr uint8_t kCtrlToutesNotesPremier = 123;
constexpr uint8_t kCtrlToutesNotesDernier = 127;
} // namespace codes_midi
