// The MIDI-learn window reads the learn state at every editor idle while
// controllers arrive on the audio thread and are learnt there. Run under
// ThreadSanitizer (tools/stress.sh) and with the sanitized suite. Bounded by
// work: both threads go on until each has done its count of rounds.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <random>
#include <thread>
#include <vector>

#include "AChoice.h"
#include "AKnob.h"
#include "AKnobStyle.h"
#include "AMidiLearnPanel.h"
#include "AMidiLearnWindow.h"
#include "APanel.h"
#include "BitmapManager.h"
#include "KorvanerZelk.h"
#include "ToursCroises.h"
#include "ZelkInterface.h"

namespace
{
// The threads, and the rounds each does at least.
enum Side : std::size_t
{
    kAudio,
    kEditor
};
constexpr int kAudioBlocks = 1000;
constexpr int kEditorRounds = 500;
constexpr int kBlock = 64;
constexpr int kParameters[] = {10, 40, 41, 120};
} // namespace

TEST(LearnWindowStress, IdleReadsTheLearnStateWhileMidiIsLearnt)
{
    BitmapManager::regist();
    {
        CKorvaner k;
        k.resume();
        ZelkInterface f{&k, k.getEditor()};
        ControlMapClient& client = f.getControlMapClient();
        client.create("LearnStress");
        APanel root;
        root.setBounds(0, 0, 1000, 800);
        AKnobStyle style{nullptr, 20, 20, 10, false, nullptr};
        AKnob knob{&style, &f, kParameters[0], -1, true};
        knob.setLocation(100, 100);
        root.addComponent(&knob);

        ToursCroises rounds{kAudioBlocks, kEditorRounds};
        std::thread audio([&] {
            std::mt19937 r(1);
            std::vector<float> left(kBlock), right(kBlock);
            VstMidiEvent m{};
            // The event list ends in an open array: room for one pointer.
            std::vector<char> list(sizeof(VstEvents) + sizeof(VstEvent*));
            auto* events = reinterpret_cast<VstEvents*>(list.data());
            while (rounds.Encore(kAudio))
            {
                m = VstMidiEvent{};
                m.type = kVstMidiType;
                m.byteSize = sizeof m;
                m.midiData[0] = static_cast<char>(0xB0);
                // Plain controllers, and now and then an NRPN's number and data.
                const unsigned numbers[] = {static_cast<unsigned>(r() % 120), 99, 98, 6};
                m.midiData[1] = static_cast<char>(numbers[r() % 4]);
                m.midiData[2] = static_cast<char>(r() % 128);
                events->numEvents = 1;
                events->events[0] = reinterpret_cast<VstEvent*>(&m);
                k.processEvents(events);
                float* outputs[2] = {left.data(), right.data()};
                k.processReplacing(nullptr, outputs, kBlock);
            }
        });

        std::mt19937 r(2);
        while (rounds.Encore(kEditor))
        {
            const unsigned choice = r() % 10;
            if (choice == 0 || f.getLearnWindow() == nullptr)
            {
                client.setLearnMode(true);
                knob.mousePressed(5, 5, 1);
            }
            else if (choice == 1)
                f.openLearnWindow(&knob, kParameters[r() % 4]);
            else if (choice == 2)
                f.getLearnWindow()->close();
            else if (choice == 3)
            {
                AMidiLearnPanel* p = f.getLearnWindow()->getLearnPanel();
                p->choiceChanged(r() % 2 ? p->getControllerMenu() : p->getMsbMenu(), static_cast<int>(r() % 128));
            }
            else if (choice == 4)
                f.closeLearnWindow();
            client.handleAssignmentRequest();
            root.idle();
        }
        audio.join();

        // Quiet now: what the window shows is what the map holds.
        client.handleAssignmentRequest();
        f.openLearnWindow(&knob, kParameters[1]);
        root.idle();
        const AMidiLearnPanel* p = f.getLearnWindow()->getLearnPanel();
        EXPECT_EQ(p->getId(), client.getControlId(kParameters[1]));
        EXPECT_EQ(p->getAssignState(), client.getControlId(kParameters[1]) >= 0 ? 2 : 1);

        f.closeLearnWindow();
        client.setLearnMode(false);
        client.remove();
        root.removeComponent(&knob);
    }
    BitmapManager::unregist();
}
