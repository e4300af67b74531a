-- Loads the session (the host restores the plug-in's chunk), lets the engine
-- run while the generator plays notes, prints the peak the meter saw, and
-- saves the session again (the host asks the plug-in for its chunk).
local dossier = os.getenv("KORVANE_SESSION")
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:start(false)
local s = load_session(dossier, "korvane")
assert(s, "no session")
local crete = -1
for r in s:get_routes():iter() do
    local i = 0
    while true do
        local p = r:nth_plugin(i)
        if p:isnil() then break end
        if p:display_name() == "Korvane Test Meter" then
            ARDOUR.LuaAPI.usleep(1500000)
            crete = p:to_insert():plugin(0):to_luaproc():shmem():to_float(0):array()[1]
        end
        i = i + 1
    end
end
print("peak " .. crete)
s:save_state("", false, false, false, false, false)
close_session()
