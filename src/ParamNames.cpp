/*
 * Turns parameter indices into display names using two fixed tables and a short search. NomCourt
 * reads the short-name table, whose rows run over indices 0..343, the span ParamIndexMap.h offers
 * to the host. NomLongParametre first reads a longer direct table for the low indices. It then
 * falls back to a list of scattered index-name pairs for indices from 412 on, some of them above
 * 798, where SlotParametre gives no record slot. Both functions hand back pointers into string
 * literals of static storage, so callers neither copy nor free them and may keep them for the
 * program's life. They differ on an unknown index: the short lookup gives nullptr, the long one an
 * empty string.
 */
#include "ParamNames.h"

namespace
{
// Host-visible short names. Hosts show them in automation lists, so every
// entry is unique, 5..13 characters and free of blanks.
const char* const kNomsCourts[kNbrNomsCourts] = {
    // 0..7: VCA1
    "AtTiVca1", "SlTiVca1", "DeTiVca1", "ReTiVca1", "LeSlVca1", "LeSuVca1", "LevVca1", "AmVca1",
    // 8..15: VCA2
    "AtTiVca2", "SlTiVca2", "DeTiVca2", "ReTiVca2", "LeSlVca2", "LeSuVca2", "LevVca2", "AmVca2",
    // 16..19: ENV1
    "AtTiEnv1", "DeTiEnv1", "ReTiEnv1", "LeSuEnv1",
    // 20..23: ENV2
    "AtTiEnv2", "DeTiEnv2", "ReTiEnv2", "LeSuEnv2",
    // 24..27: ENV3
    "AtTiEnv3", "DeTiEnv3", "ReTiEnv3", "LeSuEnv3",
    // 28..31: ENV4
    "AtTiEnv4", "DeTiEnv4", "ReTiEnv4", "LeSuEnv4",
    // 32..35: ENV5
    "AtTiEnv5", "DeTiEnv5", "ReTiEnv5", "LeSuEnv5",
    // 36..39: ENV6
    "AtTiEnv6", "DeTiEnv6", "ReTiEnv6", "LeSuEnv6",
    // 40..46: filter 1
    "CutFilt1", "ResFilt1", "LevFilt1", "Fm1Filt1", "Fm2Filt1", "Fm3Filt1", "RmFilt1",
    // 47..53: filter 2
    "CutFilt2", "ResFilt2", "LevFilt2", "Fm1Filt2", "Fm2Filt2", "Fm3Filt2", "RmFilt2",
    // 54..60: filter 3
    "CutFilt3", "ResFilt3", "LevFilt3", "Fm1Filt3", "Fm2Filt3", "Fm3Filt3", "RmFilt3",
    // 61..71: oscillator 1
    "Width1", "Tune1", "Master1", "Coars1", "Fm1Osc1", "Fm2Osc1", "Fm3Osc1", "Fm4Osc1", "Fm5Osc1",
    "Pwm1Osc1", "Pwm2Osc1",
    // 72..82: oscillator 2
    "Width2", "Tune2", "Master2", "Coars2", "Fm1Osc2", "Fm2Osc2", "Fm3Osc2", "Fm4Osc2", "Fm5Osc2",
    "Pwm1Osc2", "Pwm2Osc2",
    // 83..93: oscillator 3
    "Width3", "Tune3", "Master3", "Coars3", "Fm1Osc3", "Fm2Osc3", "Fm3Osc3", "Fm4Osc3", "Fm5Osc3",
    "Pwm1Osc3", "Pwm2Osc3",
    // 94..104: oscillator 4
    "Width4", "Tune4", "Master4", "Coars4", "Fm1Osc4", "Fm2Osc4", "Fm3Osc4", "Fm4Osc4", "Fm5Osc4",
    "Pwm1Osc4", "Pwm2Osc4",
    // 105..115: oscillator 5
    "Width5", "Tune5", "Master5", "Coars5", "Fm1Osc5", "Fm2Osc5", "Fm3Osc5", "Fm4Osc5", "Fm5Osc5",
    "Pwm1Osc5", "Pwm2Osc5",
    // 116..126: oscillator 6
    "Width6", "Tune6", "Master6", "Coars6", "Fm1Osc6", "Fm2Osc6", "Fm3Osc6", "Fm4Osc6", "Fm5Osc6",
    "Pwm1Osc6", "Pwm2Osc6",
    // 127..137: oscillator 7
    "Width7", "Tune7", "Master7", "Coars7", "Fm1Osc7", "Fm2Osc7", "Fm3Osc7", "Fm4Osc7", "Fm5Osc7",
    "Pwm1Osc7", "Pwm2Osc7",
    // 138..148: oscillator 8
    "Width8", "Tune8", "Master8", "Coars8", "Fm1Osc8", "Fm2Osc8", "Fm3Osc8", "Fm4Osc8", "Fm5Osc8",
    "Pwm1Osc8", "Pwm2Osc8",
    // 149..159: oscillator 9
    "Width9", "Tune9", "Master9", "Coars9", "Fm1Osc9", "Fm2Osc9", "Fm3Osc9", "Fm4Osc9", "Fm5Osc9",
    "Pwm1Osc9", "Pwm2Osc9",
    // 160..162: portamento, pans
    "Porta", "PanVca1", "PanVca2",
    // 163..176: filter bank levels, bands 1..14
    "LevBnd1", "LevBnd2", "LevBnd3", "LevBnd4", "LevBnd5", "LevBnd6", "LevBnd7", "LevBnd8",
    "LevBnd9", "LevBnd10", "LevBnd11", "LevBnd12", "LevBnd13", "LevBnd14",
    // 177..189: filter bank qualities 2..13, volume
    "ResBnd2", "ResBnd3", "ResBnd4", "ResBnd5", "ResBnd6", "ResBnd7", "ResBnd8", "ResBnd9",
    "ResBnd10", "ResBnd11", "ResBnd12", "ResBnd13", "LevAllB",
    // 190..205: mixer gains
    "Lev1Vca", "Lev2Vca", "Lev3Vca", "Lev4Vca", "Lev5Vca", "Lev6Vca", "Lev7Vca", "Lev8Vca",
    "Lev9Vca", "Lev10Vca", "Lev11Vca", "Lev12Vca", "Lev13Vca", "Lev14Vca", "Lev15Vca", "Lev16Vca",
    // 206..221: mixer AM amounts
    "Am1Vca", "Am2Vca", "Am3Vca", "Am4Vca", "Am5Vca", "Am6Vca", "Am7Vca", "Am8Vca", "Am9Vca",
    "Am10Vca", "Am11Vca", "Am12Vca", "Am13Vca", "Am14Vca", "Am15Vca", "Am16Vca",
    // 222..223: noise
    "CutHigNo", "CutLowNo",
    // 224..229: LFO1
    "RateLfo1", "WidtLfo1", "DelLfo1", "FadeLfo1", "FmLfo1", "PwmLfo1",
    // 230..235: LFO2
    "RateLfo2", "WidtLfo2", "DelLfo2", "FadeLfo2", "FmLfo2", "PwmLfo2",
    // 236..242: sequencer
    "RateLfoS", "Glide1S", "Glide2S", "Glide3S", "Glide4S", "SustainS", "FmRateS",
    // 243..248: bend, wheel, joysticks
    "PitchBnd", "WheelMod", "Pad1X", "Pad1Y", "Pad2X", "Pad2Y",
    // 249..251: sequencer step 1
    "Seq1Pas1", "Seq2Pas1", "Seq3Pas1",
    // 252..254: sequencer step 2
    "Seq1Pas2", "Seq2Pas2", "Seq3Pas2",
    // 255..257: sequencer step 3
    "Seq1Pas3", "Seq2Pas3", "Seq3Pas3",
    // 258..260: sequencer step 4
    "Seq1Pas4", "Seq2Pas4", "Seq3Pas4",
    // 261..263: sequencer step 5
    "Seq1Pas5", "Seq2Pas5", "Seq3Pas5",
    // 264..266: sequencer step 6
    "Seq1Pas6", "Seq2Pas6", "Seq3Pas6",
    // 267..269: sequencer step 7
    "Seq1Pas7", "Seq2Pas7", "Seq3Pas7",
    // 270..272: sequencer step 8
    "Seq1Pas8", "Seq2Pas8", "Seq3Pas8",
    // 273..280: delay
    "DelTimeL", "DelTimeR", "DelFeedL", "DelFeedR", "DelCrosL", "DelCrosR", "DelDry", "DelWet",
    // 281..287: chorus
    "ChoProf", "ChoDelay", "ChoRate", "ChoStRat", "ChoStPro", "ChoDry", "ChoWet",
    // 288..293: phaser
    "PhasSwee", "PhasRes", "PhasRate", "PhasWet", "PhasAmnt", "PhasSter",
    // 294..301: followers
    "Follow1Time", "Follow1Thre", "Follow2Time", "Follow2Thre", "Follow3Time", "Follow3Thre",
    "Follow4Time", "Follow4Thre",
    // 302..305: sample-and-hold
    "S&H1Rate", "S&H1Glide", "S&H2Rate", "S&H2Glide",
    // 306..309: ring modulator
    "RingModFreq", "RingModDep", "RingModFamt", "RingModDamt",
    // 310..314: frequency shifter
    "BodShiftFreq", "BodShiftDepth", "BodShiftAmnt1", "BodShiftAmnt2", "BodShiftAmnt3",
    // 315: detune
    "VoiceDetune",
    // 316..317: formant vowel
    "FormantVoy", "FormantVM",
    // 318..329: formant bands
    "Formant1Freq", "Formant1Gain", "Formant1Res", "Formant2Freq", "Formant2Gain", "Formant2Res",
    "Formant3Freq", "Formant3Gain", "Formant3Res", "Formant4Freq", "Formant4Gain", "Formant4Res",
    // 330..341: formant modulation
    "Formant1FM", "Formant1GM", "Formant1RM", "Formant2FM", "Formant2GM", "Formant2RM",
    "Formant3FM", "Formant3GM", "Formant3RM", "Formant4FM", "Formant4GM", "Formant4RM",
    // 342..343: general
    "GenVol", "GenTun",
};

// Long names for the editor's popups and MIDI-learn panels. The quirks are
// kept as the editor and saved control maps know them: "Amount RM1" on
// filter 1 only, two blanks in "Res  Formant", oscillator 1's frequency named
// after the group driver it heads.
const char* const kNomsLongs[kNbrNomsLongsDirects] = {
    // 0..7: VCA1
    "AttackTime Vca1", "SlopeTime Vca1", "DecayTime Vca1", "ReleaseTime Vca1", "SlopeLevel Vca1",
    "SustainLevel Vca1", "Level Vca1", "Amount AM Vca1",
    // 8..15: VCA2
    "AttackTime Vca2", "SlopeTime Vca2", "DecayTime Vca2", "ReleaseTime Vca2", "SlopeLevel Vca2",
    "SustainLevel Vca2", "Level Vca2", "Amount AM Vca2",
    // 16..19: ENV1
    "AttackTime Env1", "DecayTime Env1", "ReleaseTime Env1", "SustainLevel Env1",
    // 20..23: ENV2
    "AttackTime Env2", "DecayTime Env2", "ReleaseTime Env2", "SustainLevel Env2",
    // 24..27: ENV3
    "AttackTime Env3", "DecayTime Env3", "ReleaseTime Env3", "SustainLevel Env3",
    // 28..31: ENV4
    "AttackTime Env4", "DecayTime Env4", "ReleaseTime Env4", "SustainLevel Env4",
    // 32..35: ENV5
    "AttackTime Env5", "DecayTime Env5", "ReleaseTime Env5", "SustainLevel Env5",
    // 36..39: ENV6
    "AttackTime Env6", "DecayTime Env6", "ReleaseTime Env6", "SustainLevel Env6",
    // 40..46: filter 1
    "CutOff Filter1", "Resonance Filter1", "Gain Filter1", "Amount FM1 Filter1",
    "Amount FM2 Filter1", "Amount FM3 Filter1", "Amount RM1 Filter1",
    // 47..53: filter 2
    "CutOff Filter2", "Resonance Filter2", "Gain Filter2", "Amount FM1 Filter2",
    "Amount FM2 Filter2", "Amount FM3 Filter2", "Amount RM Filter2",
    // 54..60: filter 3
    "CutOff Filter3", "Resonance Filter3", "Gain Filter3", "Amount FM1 Filter3",
    "Amount FM2 Filter3", "Amount FM3 Filter3", "Amount RM Filter3",
    // 61..71: oscillator 1
    "Width Osc1", "Tune Osc1", "Transpose Osc1-2-3", "Accord Osc1", "Amount FM1 Osc1",
    "Amount FM2 Osc1", "Amount FM3 Osc1", "Amount FM4 Osc1", "Amount FM5 Osc1", "Amount PWM1 Osc1",
    "Amount PWM2 Osc1",
    // 72..82: oscillator 2
    "Width Osc2", "Tune Osc2", "Frequence Osc2", "Accord Osc2", "Amount FM1 Osc2",
    "Amount FM2 Osc2", "Amount FM3 Osc2", "Amount FM4 Osc2", "Amount FM5 Osc2", "Amount PWM1 Osc2",
    "Amount PWM2 Osc2",
    // 83..93: oscillator 3
    "Width Osc3", "Tune Osc3", "Frequence Osc3", "Accord Osc3", "Amount FM1 Osc3",
    "Amount FM2 Osc3", "Amount FM3 Osc3", "Amount FM4 Osc3", "Amount FM5 Osc3", "Amount PWM1 Osc3",
    "Amount PWM2 Osc3",
    // 94..104: oscillator 4
    "Width Osc4", "Tune Osc4", "Frequence Osc4", "Accord Osc4", "Amount FM1 Osc4",
    "Amount FM2 Osc4", "Amount FM3 Osc4", "Amount FM4 Osc4", "Amount FM5 Osc4", "Amount PWM1 Osc4",
    "Amount PWM2 Osc4",
    // 105..115: oscillator 5
    "Width Osc5", "Tune Osc5", "Frequence Osc5", "Accord Osc5", "Amount FM1 Osc5",
    "Amount FM2 Osc5", "Amount FM3 Osc5", "Amount FM4 Osc5", "Amount FM5 Osc5", "Amount PWM1 Osc5",
    "Amount PWM2 Osc5",
    // 116..126: oscillator 6
    "Width Osc6", "Tune Osc6", "Frequence Osc6", "Accord Osc6", "Amount FM1 Osc6",
    "Amount FM2 Osc6", "Amount FM3 Osc6", "Amount FM4 Osc6", "Amount FM5 Osc6", "Amount PWM1 Osc6",
    "Amount PWM2 Osc6",
    // 127..137: oscillator 7
    "Width Osc7", "Tune Osc7", "Frequence Osc7", "Accord Osc7", "Amount FM1 Osc7",
    "Amount FM2 Osc7", "Amount FM3 Osc7", "Amount FM4 Osc7", "Amount FM5 Osc7", "Amount PWM1 Osc7",
    "Amount PWM2 Osc7",
    // 138..148: oscillator 8
    "Width Osc8", "Tune Osc8", "Frequence Osc8", "Accord Osc8", "Amount FM1 Osc8",
    "Amount FM2 Osc8", "Amount FM3 Osc8", "Amount FM4 Osc8", "Amount FM5 Osc8", "Amount PWM1 Osc8",
    "Amount PWM2 Osc8",
    // 149..159: oscillator 9
    "Width Osc9", "Tune Osc9", "Frequence Osc9", "Accord Osc9", "Amount FM1 Osc9",
    "Amount FM2 Osc9", "Amount FM3 Osc9", "Amount FM4 Osc9", "Amount FM5 Osc9", "Amount PWM1 Osc9",
    "Amount PWM2 Osc9",
    // 160..162: portamento, pans
    "Portamento", "Panoramic Vca1", "Panoramic Vca2",
    // 163..176: filter bank levels, bands 1..14
    "Level Band1 FilterBank", "Level Band2 FilterBank", "Level Band3 FilterBank",
    "Level Band4 FilterBank", "Level Band5 FilterBank", "Level Band6 FilterBank",
    "Level Band7 FilterBank", "Level Band8 FilterBank", "Level Band9 FilterBank",
    "Level Band10 FilterBank", "Level Band11 FilterBank", "Level Band12 FilterBank",
    "Level Band13 FilterBank", "Level Band14 FilterBank",
    // 177..189: filter bank qualities 2..13, volume
    "Quality Band2 FilterBank", "Quality Band3 FilterBank", "Quality Band4 FilterBank",
    "Quality Band5 FilterBank", "Quality Band6 FilterBank", "Quality Band7 FilterBank",
    "Quality Band8 FilterBank", "Quality Band9 FilterBank", "Quality Band10 FilterBank",
    "Quality Band11 FilterBank", "Quality Band12 FilterBank", "Quality Band13 FilterBank",
    "Volum FilterBank",
    // 190..205: mixer gains
    "Gain Mixer1", "Gain Mixer2", "Gain Mixer3", "Gain Mixer4", "Gain Mixer5", "Gain Mixer6",
    "Gain Mixer7", "Gain Mixer8", "Gain Mixer9", "Gain Mixer10", "Gain Mixer11", "Gain Mixer12",
    "Gain Mixer13", "Gain Mixer14", "Gain Mixer15", "Gain Mixer16",
    // 206..221: mixer AM amounts
    "Amount AM Mixer1", "Amount AM Mixer2", "Amount AM Mixer3", "Amount AM Mixer4",
    "Amount AM Mixer5", "Amount AM Mixer6", "Amount AM Mixer7", "Amount AM Mixer8",
    "Amount AM Mixer9", "Amount AM Mixer10", "Amount AM Mixer11", "Amount AM Mixer12",
    "Amount AM Mixer13", "Amount AM Mixer14", "Amount AM Mixer15", "Amount AM Mixer16",
    // 222..223: noise
    "CutOff Noise HighPass", "CutOff Noise LowPass",
    // 224..229: LFO1
    "Rate Lfo1", "Width Lfo1", "Delay Lfo1", "Fade In Lfo1", "Amount FM Lfo1", "Amount PWM Lfo1",
    // 230..235: LFO2
    "Rate Lfo2", "Width Lfo2", "Delay Lfo2", "Fade In Lfo2", "Amount FM Lfo2", "Amount PWM Lfo2",
    // 236..242: sequencer
    "Rate Sequencer", "Glide1 Sequencer", "Glide2 Sequencer", "Glide3 Sequencer",
    "Glide4 Sequencer", "Sustain Time Sequencer", "Amount FM Sequencer",
    // 243..248: bend, wheel, joysticks
    "Pitch Bend Wheel", "Modulation Wheel", "Joystick1 X", "Joystick1 Y", "Joystick2 X",
    "Joystick2 Y",
    // 249..251: sequencer step 1
    "Out1 Step1 Sequencer", "Out2 Step1 Sequencer", "Out3 Step1 Sequencer",
    // 252..254: sequencer step 2
    "Out1 Step2 Sequencer", "Out2 Step2 Sequencer", "Out3 Step2 Sequencer",
    // 255..257: sequencer step 3
    "Out1 Step3 Sequencer", "Out2 Step3 Sequencer", "Out3 Step3 Sequencer",
    // 258..260: sequencer step 4
    "Out1 Step4 Sequencer", "Out2 Step4 Sequencer", "Out3 Step4 Sequencer",
    // 261..263: sequencer step 5
    "Out1 Step5 Sequencer", "Out2 Step5 Sequencer", "Out3 Step5 Sequencer",
    // 264..266: sequencer step 6
    "Out1 Step6 Sequencer", "Out2 Step6 Sequencer", "Out3 Step6 Sequencer",
    // 267..269: sequencer step 7
    "Out1 Step7 Sequencer", "Out2 Step7 Sequencer", "Out3 Step7 Sequencer",
    // 270..272: sequencer step 8
    "Out1 Step8 Sequencer", "Out2 Step8 Sequencer", "Out3 Step8 Sequencer",
    // 273..280: delay
    "RateLeft Delay", "RateRight Delay", "FeedBackLeft Delay", "FeedBackRight Delay",
    "CrossFeedBackLeft Delay", "CrossFeedBackRight Delay", "Dry Level Delay", "Wet Level Delay",
    // 281..287: chorus
    "Amount Chorus", "Delay Chorus", "Rate Chorus", "StereoRate Chorus", "StereoWidth Chorus",
    "Dry Level Chorus/Phaser", "Wet Level Chorus",
    // 288..293: phaser
    "Phaser Sweep", "Phaser Resonance", "Phaser Rate", "Wet Level Phaser", "Phaser Amount",
    "Phaser Stereo",
    // 294..301: followers
    "Time Follower1", "Threshold Follower1", "Time Follower2", "Threshold Follower2",
    "Time Follower3", "Threshold Follower3", "Time Follower4", "Threshold Follower4",
    // 302..305: sample-and-hold
    "Rate S&H1", "Glide S&H1", "Rate S&H2", "Glide S&H2",
    // 306..309: ring modulator
    "Rate Ring Mod", "Depth Ring Mod", "Amount FM Ring Mod", "Amount DM Ring Mod",
    // 310..314: frequency shifter
    "Frequency BodeShift", "Mixture BodeShift", "Amount FM1 BodeShift", "Amount FM2 BodeShift",
    "Amount FM3 BodeShift",
    // 315: detune
    "Voice Detune",
    // 316..317: formant vowel
    "Vowel FormantFilter", "Amount Vowel FormantFilter",
    // 318..329: formant bands
    "Freq Formant1", "Gain Formant1", "Res  Formant1", "Freq Formant2", "Gain Formant2",
    "Res  Formant2", "Freq Formant3", "Gain Formant3", "Res  Formant3", "Freq Formant4",
    "Gain Formant4", "Res  Formant4",
    // 330..341: formant modulation
    "Amount FM Formant1", "Amount GM Formant1", "Amount RM Formant1", "Amount FM Formant2",
    "Amount GM Formant2", "Amount RM Formant2", "Amount FM Formant3", "Amount GM Formant3",
    "Amount RM Formant3", "Amount FM Formant4", "Amount GM Formant4", "Amount RM Formant4",
    // 342..343: general
    "General Volume", "General Tune",
    // 344..345: bend ranges
    "Osc. Coarse Bender", "Filter. Coarse Bender",
    // 346..356: bus routing, effect types, soft clips
    "Chorus Vca1", "Chorus Vca2", "Chorus Type", "Phaser Type", "Delay Vca1", "Delay Vca2",
    "FilterBank Vca1", "FilterBank Vca2", "Vca1 Soft Clip", "Vca2 Soft Clip", "A440",
    // 357..359: portamento switch, sequencer buttons
    "Portamento", "Sequencer On", "Sequencer Off",
    // 360..367: next steps
    "Next Step1 Sequencer", "Next Step2 Sequencer", "Next Step3 Sequencer", "Next Step4 Sequencer",
    "Next Step5 Sequencer", "Next Step6 Sequencer", "Next Step7 Sequencer", "Next Step8 Sequencer",
    // 368..370: set-row buttons
    "Sequencer Raw 1", "Sequencer Raw 2", "Sequencer Raw 3",
    // 371..378: set-step buttons
    "Sequencer Step 1", "Sequencer Step 2", "Sequencer Step 3", "Sequencer Step 4",
    "Sequencer Step 5", "Sequencer Step 6", "Sequencer Step 7", "Sequencer Step 8",
    // 379..383: S&H, play mode
    "S&H 1 trigg out", "S&H 2 trigg out", "Playing Mode", "Legato On", "Retrigg On",
    // 384..388: tempo sync
    "Delay Tempo Sync. On", "Lfo1 Tempo Sync. On", "Lfo2 Tempo Sync. On",
    "Sequencer Forward/Backward", "Sequencer Tempo Sync. On",
    // 389..390: shifter range, ring HQ
    "Range BodeShift", "Ring Mod. HiQ",
    // 391..399: oscillator ranges
    "Transpose Osc1", "Transpose Osc2", "Transpose Osc3", "Transpose Osc4", "Transpose Osc5",
    "Transpose Osc6", "Transpose Osc7", "Transpose Osc8", "Transpose Osc9",
    // 400..408: sync switches
    "Synchro On Osc1", "Synchro On Osc2", "Synchro On Osc3", "Synchro On Osc4", "Synchro On Osc5",
    "Synchro On Osc6", "Synchro On Osc7", "Synchro On Osc8", "Synchro On Osc9",
    // 409..411: filter types
    "Type Filter1", "Type Filter2", "Type Filter3",
};

// Pairs one parameter index with its long name for the sparse list. The named indices there are
// too scattered for a direct array: 35 pairs spread from 469 to 1028, so an array indexed directly
// would be almost all empty entries. The list is walked in order, so if an index were ever entered
// twice, the first pair would win and the second would never be seen.
struct NomLong
{
    // Matched exactly against the caller's index. Values such as 932..1028 lie past kNbrParametres
    // (799), so these names label editor controls for which SlotParametre returns -1 and which
    // hold no value in the program record.
    int index;
    // Returned as is. It is a string literal, so the pointer stays valid for the whole run.
    // Entries such as "Keyb. Follow1" keep their periods and blanks, unlike the blank-free short
    // names, so they suit popups rather than host automation lists.
    const char* nom;
};

// The few named indices from 412 on: keyboard-follow slopes, trigger delay,
// follower ranges and the editor-only oscillator group drivers.
const NomLong kNomsLongsEpars[] = {
    {469, "Keyb. Follow1"}, {476, "Keyb. Follow2"}, {483, "Keyb. Follow3"}, {490, "Keyb. Follow4"},
    {707, "Trigg Delay Time1"}, {708, "Trigg Delay Time2"}, {709, "Trigg Delay Mode"},
    {758, "Range Follower1"}, {759, "Range Follower2"}, {760, "Range Follower3"}, {761, "Range Follower4"},
    {932, "Range Osc1-2-3"}, {933, "Sel. Range Osc1-2-3"}, {934, "Width Osc1-2-3"},
    {940, "Amount FM1 Osc1-2-3"}, {941, "Amount FM2 Osc1-2-3"}, {942, "Amount FM3 Osc1-2-3"},
    {943, "Amount PWM1 Osc1-2-3"}, {944, "Amount PWM2 Osc1-2-3"},
    {974, "Range Osc4-5-6"}, {975, "Sel. Range Osc4-5-6"}, {976, "Width Osc4-5-6"},
    {982, "Amount FM1 Osc4-5-6"}, {983, "Amount FM2 Osc4-5-6"}, {984, "Amount FM3 Osc4-5-6"},
    {985, "Amount PWM1 Osc4-5-6"}, {986, "Amount PWM2 Osc4-5-6"},
    {1016, "Range Osc7-8-9"}, {1017, "Sel. Range Osc7-8-9"}, {1018, "Width Osc7-8-9"},
    {1024, "Amount FM1 Osc7-8-9"}, {1025, "Amount FM2 Osc7-8-9"}, {1026, "Amount FM3 Osc7-8-9"},
    {1027, "Amount PWM1 Osc7-8-9"}, {1028, "Amount PWM2 Osc7-8-9"},
};
} // namespace

// Short name for a host-visible index, or nullptr for any index outside the short table. No
// fallback text is given, so the caller must test for null before printing or comparing. Example:
// NomCourt(7) gives "AmVca1", while NomCourt(-1) gives nullptr because the check below reads -1 as
// a huge unsigned value.
const char* NomCourt(int index)
{
    // A single unsigned compare rejects both negative indices and indices at or past the table
    // size, so one test guards the array read below.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(kNbrNomsCourts))
        return nullptr;
    // Direct read by position. Each row comment fixes which indices a group occupies. Inserting or
    // removing one name would shift every later entry, and each later index would then show its
    // neighbour's name. The row comments would also stop matching the data.
    return kNomsCourts[index];
}

// Long name of any index. It tries the direct table, then the sparse list, and returns the empty
// string when neither has the index. Example: 40 gives "CutOff Filter1" straight from the table;
// 469 falls outside the direct range and the search finds "Keyb. Follow1"; 500 is in neither and
// yields "". Long names are not unique: "Portamento" labels both 160 and 357, so a name alone
// cannot be turned back into an index.
const char* NomLongParametre(int index)
{
    // Same unsigned compare as in NomCourt. A negative index fails it and goes on to the search,
    // where no pair has a negative index, so the result is the empty string.
    if (static_cast<unsigned>(index) < static_cast<unsigned>(kNbrNomsLongsDirects))
        return kNomsLongs[index];
    // Linear scan of the 35 pairs in list order, returning on the first match. An index that has
    // no long name always pays for the full scan before falling through to the empty result.
    // Adding a name here needs no other change, since the loop walks the whole array whatever its
    // length.
    for (const NomLong& n : kNomsLongsEpars)
        if (n.index == index)
            return n.nom;
    // An empty string rather than null, so callers can show or join the result without a null
    // check. An empty result marks an index with no long label, such as a cable index (573 on) or
    // a rack slot (412..423), neither of which appears in either table.
    return "";
}
