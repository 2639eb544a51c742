#pragma once

// Loading and saving a plain record from one list of its fields. A field's default is its value in a new record.

#include "common/SysErrors.h"
#include "settings/SettingsFile.h"
#include "settings/xml_util.h"
#include "util/SysPrint.h"

#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

/// How a member of type T is written and read. Enumerations and characters are stored as their numbers.
template <typename T>
struct StoredValue {
    static constexpr bool kAsItIs = std::is_same_v<T, std::string> || std::is_same_v<T, float>;
    static constexpr bool kUnsigned = std::is_unsigned_v<T> && !std::is_same_v<T, char>;
    using Type = std::conditional_t<kAsItIs, T, std::conditional_t<kUnsigned, unsigned, int>>;

    static void Write(const ticpp::Node& parent, const char* name, const T& value)
    {
        if constexpr (std::is_same_v<Type, std::string>)
            AddStringElement(parent, name, value);
        else if constexpr (std::is_same_v<Type, float>)
            AddFloatElement(parent, name, value);
        else if constexpr (kUnsigned)
            AddUnsignedElement(parent, name, value);
        else
            AddIntElement(parent, name, static_cast<int>(value));
    }

    /// With a fallback or without, as the element readers are. A number that the member cannot hold is treated as one
    /// that cannot be read: cut to the member's width it would be another number, even one of the other sign.
    template <typename... Fallback>
    static T Read(const ticpp::Node& parent, const char* name, const Fallback&... fallback)
    {
        Type value{};
        if constexpr (std::is_same_v<Type, std::string>)
            GetStringElement(parent, name, value, fallback...);
        else if constexpr (std::is_same_v<Type, float>)
            GetFloatElement(parent, name, value, fallback...);
        else if constexpr (kUnsigned)
            GetUnsignedElement(parent, name, value, fallback...);
        else
            GetIntElement(parent, name, value, static_cast<int>(fallback)...);

        if constexpr (std::is_integral_v<T>) {
            if (!Holds(value)) {
                if constexpr (sizeof...(fallback) == 0) {
                    throw ticpp::Exception(std::string(name) + " does not fit its field\n");
                } else {
                    WarningPrintf(kLogGeneral, "%s is out of range, using its default\n", name);
                    return (fallback, ...);
                }
            }
        }
        return static_cast<T>(value);
    }

private:
    static bool Holds(long long value)
    {
        return value >= static_cast<long long>(std::numeric_limits<T>::min()) &&
               value <= static_cast<long long>(std::numeric_limits<T>::max());
    }
};

template <typename Record>
struct RecordField {
    /// A loaded value that fails `isUsable` gives way to the default.
    template <typename T>
    RecordField(const char* name, T Record::*member, std::type_identity_t<std::function<bool(const T&)>> isUsable = {})
        : element(name)
    {
        save = [=](const ticpp::Node& parent, const Record& record) {
            StoredValue<T>::Write(parent, name, record.*member);
        };
        read = [=](const ticpp::Node& parent, Record& record) { record.*member = StoredValue<T>::Read(parent, name); };
        load = [=](const ticpp::Node& parent, Record& record) {
            const T fallback = Record{}.*member;
            record.*member = StoredValue<T>::Read(parent, name, fallback);
            if (isUsable && !isUsable(record.*member)) {
                WarningPrintf(kLogGeneral, "%s is out of range, using its default\n", name);
                record.*member = fallback;
            }
        };
    }

    const char* element;
    std::function<void(const ticpp::Node& parent, const Record&)> save;
    std::function<void(const ticpp::Node& parent, Record&)> load; ///< falls back on the default
    std::function<void(const ticpp::Node& parent, Record&)> read; ///< throws ticpp::Exception instead
};

/// In the order of the file.
template <typename Record>
using RecordFields = std::vector<RecordField<Record>>;

template <typename Record>
void SaveFields(const ticpp::Node& parent, const RecordFields<Record>& fields, const Record& record)
{
    for (const RecordField<Record>& field : fields)
        field.save(parent, record);
}

template <typename Record>
void LoadFields(const ticpp::Node& parent, const RecordFields<Record>& fields, Record& record)
{
    for (const RecordField<Record>& field : fields)
        field.load(parent, record);
}

// The same inside an element `name`, after which the file is named too. 0, or eERR_FAILED after a message.

template <typename Record>
int SaveRecord(const ticpp::Node& parent, const char* name, const RecordFields<Record>& fields, const Record& record)
{
    try {
        SaveFields(AddElement(parent, name), fields, record);
    } catch (const ticpp::Exception& exception) {
        return ReportXmlException("saving", name, exception);
    }
    return eSUCCESS;
}

template <typename Record>
int LoadRecord(const ticpp::Node& parent, const char* name, const RecordFields<Record>& fields, Record& record)
{
    try {
        LoadFields(GetElement(parent, name), fields, record);
    } catch (const ticpp::Exception& exception) {
        return ReportXmlException("loading", name, exception);
    }
    return eSUCCESS;
}
