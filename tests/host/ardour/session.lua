-- Runs the plug-in in an Ardour session on the dummy audio engine and prints what a host
-- sees, one fact per line ("key values..."), for the host test to judge.
-- Environment: QUIRN_SESSION (a new folder), QUIRN_RATE, QUIRN_BLOCK, QUIRN_CHANNELS.
local uid = "ABCDEF019182FAEB5A6F6C765A71656E"
local outputIndex, bypassIndex = 240, 243
local folder = os.getenv ("QUIRN_SESSION")
local rate = tonumber (os.getenv ("QUIRN_RATE"))
local channels = tonumber (os.getenv ("QUIRN_CHANNELS"))

local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
backend:set_device_name ("Sine Wave")
backend:set_buffer_size (tonumber (os.getenv ("QUIRN_BLOCK")))
create_session (folder, "hosted", rate)
print ("engine", Session:nominal_sample_rate (), Session:get_block_size ())

local track = Session:new_audio_track (channels, channels, nil, 1, "track", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true):front ()
-- Stopped and not recording: the track plays its input through the plug-in.
track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)

-- The largest peak per channel after the output has settled, in dBFS.
local function level (name, route)
    ARDOUR.LuaAPI.usleep (400000)
    route:peak_meter ():reset_max ()
    ARDOUR.LuaAPI.usleep (400000)
    local line = "level." .. name
    for c = 0, channels - 1 do
        line = line .. string.format (" %.4f", route:peak_meter ():meter_level (c, ARDOUR.MeterType.MeterMaxPeak))
    end
    print (line)
end

level ("input", track)
local plugin = ARDOUR.LuaAPI.new_plugin (Session, uid, ARDOUR.PluginType.VST3, "")
if plugin:isnil () then
    print ("missing plugin")
    close_session ()
    return
end
print ("added", track:add_processor_by_index (plugin, 0, nil, true))
local instance = plugin:to_insert ():plugin (0)
print ("plugin", instance:name (), "|", instance:maker ())
print ("parameters", instance:parameter_count ())
print ("first", instance:parameter_label (0))
print ("last", instance:parameter_label (bypassIndex))
print ("latency", plugin:signal_latency ())
level ("defaults", track)

ARDOUR.LuaAPI.set_processor_param (plugin, outputIndex, 0.25)
level ("lowered", track)

-- Ardour's own switch for an insert uses the plug-in's bypass parameter when it has one.
plugin:to_insert ():enable (false)
level ("disabled", track)
print ("bypass", (ARDOUR.LuaAPI.get_processor_param (plugin, bypassIndex, false)))
plugin:to_insert ():enable (true)
level ("enabled", track)

Session:save_state ("", false, false, false, false, false)
close_session ()

load_session (folder, "hosted")
local reloadedTrack = Session:route_by_name ("track")
local reloaded = reloadedTrack:nth_plugin (0)
print ("reloaded", reloaded:isnil () and "none" or reloaded:name ())
print ("output", (ARDOUR.LuaAPI.get_processor_param (reloaded, outputIndex, false)))
level ("reloaded", reloadedTrack)
-- The dummy engine's sine may start at another phase in the new session, which moves its
-- sampled peak by up to a tenth of a dB: the reloaded input is measured again.
reloaded:to_insert ():enable (false)
level ("reloadedInput", reloadedTrack)
close_session ()
