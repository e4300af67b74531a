#pragma once
#include <array>
#include <atomic>

class GuiInterface;

// Parameter echoes on their way from any thread to the editor's widgets.
// The plug-in echoes every change on the thread that made it (audio,
// automation, preset loads, the editor itself), while the editor's thread
// builds and destroys the widgets that listen. Writers only store the
// newest value of an index and mark it; the editor's idle passes marked
// values to the listener registry on its own thread. Several changes of one
// index between two idles reach the widgets as the last one, which is all a
// display needs.
class ParameterEchoStore
{
public:
    // Indices 0..kNbrIndices-1 of each channel are kept; the plug-in's
    // parameters all fit. Others are dropped.
    static constexpr int kNbrIndices = 1024;

    // Any thread: no lock, no allocation.
    void Ecrire(int index, float value) { Marque(parametres_, index, value); }
    void EcrireSurbrillance(int index, float value) { Marque(surbrillances_, index, value); }

    // Editor thread: the marked values in ascending index order, parameters
    // first, then highlights; marks are cleared before the value is read,
    // so a change racing with this call is delivered now or next time,
    // never lost.
    void Diffuse(GuiInterface& gui);

private:
    struct Canal
    {
        std::array<std::atomic<float>, kNbrIndices> valeurs{};
        std::array<std::atomic<bool>, kNbrIndices> marques{};
        std::atomic<bool> unMarque{false};
    };

    static void Marque(Canal& canal, int index, float value);
    template <typename Appel>
    static void Vide(Canal& canal, Appel appel);

    Canal parametres_;
    Canal surbrillances_;
};
