-- Creates a session with one MIDI track: a note generator, the plug-in and a
-- peak meter, in that order; then saves it. Run by tools/ardour-check.sh.
local dossier = os.getenv("KORVANE_SESSION")
local greffon = os.getenv("KORVANE_GREFFON")
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:start(false)
local s = create_session(dossier, "korvane", 44100)
assert(s, "no session")
local midi = ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1)
local stereo = ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2)
local pistes = s:new_midi_track(midi, stereo, true, ARDOUR.PluginInfo(), nil, nil, 1, "Korvane", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
local piste = pistes:front()
local chaine = {
    { "Korvane Test Notes", ARDOUR.PluginType.Lua },
    { greffon, ARDOUR.PluginType.LXVST },
    { "Korvane Test Meter", ARDOUR.PluginType.Lua },
}
for i, p in ipairs(chaine) do
    local proc = ARDOUR.LuaAPI.new_plugin(s, p[1], p[2], "")
    assert(not proc:isnil(), "plug-in not found: " .. p[1])
    assert(piste:add_processor_by_index(proc, i - 1, nil, true) == 0, "cannot insert " .. p[1])
end
s:save_state("", false, false, false, false, false)
close_session()
print("created")
