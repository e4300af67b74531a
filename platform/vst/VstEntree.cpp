// The plug-in's exported entry points: the only symbols a host sees. Every
// other symbol of the shared object stays hidden, so two builds (and their
// static libraries) loaded in one host keep their own statics.
#include "AudioEffect.h"

// Made by the plug-in; null when the host refuses or construction fails.
AudioEffect* createEffectInstance(audioMasterCallback host);

namespace
{
AEffect* Entree(audioMasterCallback host)
{
    AudioEffect* effet = createEffectInstance(host);
    return effet ? effet->getAeffect() : nullptr;
}
} // namespace

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback host)
{
    return Entree(host);
}

// Older Linux hosts look the entry up by the name "main"; the assembler name
// keeps the compiler from taking it for the program's main function.
extern "C" __attribute__((visibility("default"))) AEffect* EntreeAncienne(audioMasterCallback host) __asm__("main");
AEffect* EntreeAncienne(audioMasterCallback host)
{
    return Entree(host);
}
