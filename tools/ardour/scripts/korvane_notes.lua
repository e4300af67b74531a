ardour {
    ["type"]    = "dsp",
    name        = "Korvane Test Notes",
    category    = "Utility",
    license     = "MIT",
    author      = "Korvane2",
    description = [[Plays a fixed pattern of notes, for the headless host check.]]
}

function dsp_ioconfig ()
    return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0}, }
end

local position = 0
local periode = 11025 -- samples between note events: a note every half second at 44.1 kHz
local touches = { 60, 64, 67, 72 }
local n = 0

function dsp_run (_, _, n_samples)
    local cnt = 1
    for t = 1, n_samples do
        if (position + t - 1) % periode == 0 then
            local k = touches[(n // 2) % 4 + 1]
            local on = (n % 2 == 0)
            midiout[cnt] = { time = t, data = { on and 0x90 or 0x80, k, on and 100 or 0 } }
            cnt = cnt + 1
            n = n + 1
        end
    end
    position = position + n_samples
end
