#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace cantivo::control {

// Dispatch ids of the control's members.
namespace dispid {
constexpr std::int32_t tract = 1;
constexpr std::int32_t note = 2;
constexpr std::int32_t vol = 3;
constexpr std::int32_t mdatastr = 4;
constexpr std::int32_t btim = 5;
constexpr std::int32_t q = 6;
constexpr std::int32_t play = 7;
constexpr std::int32_t diao = 8;
constexpr std::int32_t s1 = 9;
constexpr std::int32_t s2 = 10;
constexpr std::int32_t filename = 11;
constexpr std::int32_t speed = 12;
constexpr std::int32_t init = 13;
constexpr std::int32_t fini = 14;
constexpr std::int32_t playnote = 15;
constexpr std::int32_t stopnote = 16;
constexpr std::int32_t playmusic = 17;
constexpr std::int32_t startplay = 18;
constexpr std::int32_t setqu = 19;
constexpr std::int32_t MakeMIDIFile = 20;
constexpr std::int32_t AboutBox = -552;
} // namespace dispid

enum class ValueType { Empty, I2, I4, Bool, String };
enum class MemberKind { Property, Method };

struct DispatchEntry {
    std::int32_t id;
    const char* name;
    MemberKind kind;
    ValueType type;   // of the property, or of the method's result
};

// Flags of an invocation, with the values late-binding hosts pass.
enum DispatchFlags : unsigned {
    kDispatchMethod = 1,
    kDispatchPropertyGet = 2,
    kDispatchPropertyPut = 4,
};

struct Variant {
    ValueType type = ValueType::Empty;
    std::int32_t number = 0;   // I2, I4; Bool is -1 or 0
    std::string text;          // String

    static Variant i2(std::int16_t v) { return {ValueType::I2, v, {}}; }
    static Variant i4(std::int32_t v) { return {ValueType::I4, v, {}}; }
    static Variant boolean(bool v) { return {ValueType::Bool, v ? -1 : 0, {}}; }
    static Variant string(std::string v) { return {ValueType::String, 0, std::move(v)}; }
};

std::span<const DispatchEntry> dispatchEntries();
// Names match without regard to case, as late binding expects.
const DispatchEntry* findMember(std::string_view name);
const DispatchEntry* findMember(std::int32_t id);

} // namespace cantivo::control
