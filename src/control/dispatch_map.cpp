/*
 * Holds the control's member table, pairing each dispatch id with its name, its kind (property or
 * method) and its value type, and answers lookups by name or by id. Both lookups scan the same 21
 * entries in order and return a pointer into the static table, or null. Name lookup folds only the
 * ASCII letters A to Z, so all other bytes must match exactly.
 */
#include "control/dispatch_map.h"

#include <array>

namespace cantivo::control {

namespace {

constexpr std::array<DispatchEntry, 21> kEntries{{
    {dispid::tract, "tract", MemberKind::Property, ValueType::I2},
    {dispid::note, "note", MemberKind::Property, ValueType::I2},
    {dispid::vol, "vol", MemberKind::Property, ValueType::I2},
    {dispid::mdatastr, "mdatastr", MemberKind::Property, ValueType::String},
    {dispid::btim, "btim", MemberKind::Property, ValueType::I4},
    {dispid::q, "q", MemberKind::Property, ValueType::I2},
    {dispid::play, "play", MemberKind::Property, ValueType::I2},
    {dispid::diao, "diao", MemberKind::Property, ValueType::I2},
    {dispid::s1, "s1", MemberKind::Property, ValueType::I2},
    {dispid::s2, "s2", MemberKind::Property, ValueType::I2},
    {dispid::filename, "filename", MemberKind::Property, ValueType::String},
    {dispid::speed, "speed", MemberKind::Property, ValueType::I4},
    {dispid::init, "init", MemberKind::Method, ValueType::Bool},
    {dispid::fini, "fini", MemberKind::Method, ValueType::Bool},
    {dispid::playnote, "playnote", MemberKind::Method, ValueType::Empty},
    {dispid::stopnote, "stopnote", MemberKind::Method, ValueType::Empty},
    {dispid::playmusic, "playmusic", MemberKind::Method, ValueType::Empty},
    {dispid::startplay, "startplay", MemberKind::Method, ValueType::Empty},
    {dispid::setqu, "setqu", MemberKind::Method, ValueType::Empty},
    {dispid::MakeMIDIFile, "MakeMIDIFile", MemberKind::Method, ValueType::Empty},
    {dispid::AboutBox, "AboutBox", MemberKind::Method, ValueType::Empty},
}};

// Lengths are compared first, so a prefix never matches; e.g. "PLAYNOTE" and "playnote" lower to
// the same bytes and match.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

std::span<const DispatchEntry> dispatchEntries()
{
    return kEntries;
}

const DispatchEntry* findMember(std::string_view name)
{
    // No two entries share a name when case is ignored, so the first match is the only one.
    for (const DispatchEntry& e : kEntries)
        if (equalsIgnoringCase(e.name, name))
            return &e;
    return nullptr;
}

const DispatchEntry* findMember(std::int32_t id)
{
    // Ids are unique, including the negative AboutBox id, so a scan by id finds at most one entry.
    for (const DispatchEntry& e : kEntries)
        if (e.id == id)
            return &e;
    return nullptr;
}

} // namespace cantivo::control
