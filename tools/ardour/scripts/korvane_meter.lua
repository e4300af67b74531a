ardour {
    ["type"]    = "dsp",
    name        = "Korvane Test Meter",
    category    = "Utility",
    license     = "MIT",
    author      = "Korvane2",
    description = [[Keeps the peak of what passes, for the headless host check.]]
}

function dsp_ioconfig ()
    return { { audio_in = 2, audio_out = 2}, }
end

function dsp_init (rate)
    self:shmem():allocate(1)
    self:shmem():clear()
end

function dsp_run (ins, outs, n_samples)
    local peak = self:shmem():to_float(0):array()
    for c = 1, 2 do
        if ins[c] ~= outs[c] then
            ARDOUR.DSP.copy_vector(outs[c], ins[c], n_samples)
        end
        peak[1] = ARDOUR.DSP.compute_peak(ins[c], n_samples, peak[1])
    end
end
