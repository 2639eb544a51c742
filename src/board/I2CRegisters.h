#pragma once

#include <cstdint>
#include <initializer_list>

/// The byte registers of a chip on the I2C bus. Nothing is cached. Every operation returns 0 or the bus's status, and a
/// failed transfer is logged.
class I2CRegisters {
public:
    static constexpr uint8_t kWholeRegister = 0xFF;

    /// Some bits of a register.
    struct Field {
        uint8_t reg;
        uint8_t shift = 0;
        uint8_t width = 8;

        constexpr uint8_t Mask() const { return static_cast<uint8_t>(((1U << width) - 1) << shift); }
    };

    /// A new value for the bits in `mask`. The register is read first unless they are all of it.
    struct Setting {
        uint8_t reg;
        uint8_t value;
        uint8_t mask = kWholeRegister;
    };

    virtual ~I2CRegisters() = default;

    /// Leaves `value` alone on a failure.
    int Read(uint8_t reg, uint8_t& value);
    int Write(uint8_t reg, uint8_t value);

protected:
    /// `address` is the 8-bit bus address.
    explicit I2CRegisters(uint8_t address) : m_address(address) {}

    uint8_t Address() const { return m_address; }

    /// Reads the register and, if that worked, writes it back with the bits in `mask` replaced.
    int Modify(uint8_t reg, uint8_t mask, unsigned bits);

    /// What does not fit into the field is dropped.
    int SetField(Field field, unsigned value) { return Modify(field.reg, field.Mask(), value << field.shift); }

    template <typename T>
    int GetField(Field field, T& value)
    {
        uint8_t byte = 0;
        const int status = Read(field.reg, byte);
        if (status >= 0)
            value = static_cast<T>((byte & field.Mask()) >> field.shift);
        return status;
    }

    /// Stops at the first failure.
    int Apply(std::initializer_list<Setting> settings);

    /// Checks that a register holds a pattern, and restores it if it does. 0 or eERR_FAILED.
    int TestRegister(uint8_t reg, uint8_t pattern);

private:
    virtual void LogFailedRead(uint8_t reg) const = 0;
    virtual void LogFailedWrite(uint8_t reg, uint8_t value) const = 0;

    const uint8_t m_address;
};
