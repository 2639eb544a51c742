#pragma once

#include <cstdint>

/// The status of every operation and of every command reply: 0, or one of the negative codes.
/// The menu, the controller and scripts read these numbers out of replies, so they never change.
enum tag_eSysErrors : int32_t {
    eSUCCESS = 0,

    // General
    eERR_FAILED = -9999,
    eERR_NOT_APPLICABLE = -9998,
    eERR_NO_RESPONSE = -9997,
    eERR_INVALID_RESPONSE = -9996,
    eERR_TIMEOUT = -9995,
    eERR_OUT_OF_RANGE = -9994,
    eERR_NOT_FOUND = -9993,
    eERR_CHECKSUM_MISMATCH = -9992,
    eERR_VERSION_MISMATCH = -9991,
    eERR_BUFFER_OVERFLOW = -9987,
    eERR_INIT_NOT_DONE = -9986,

    // Commands
    eERR_CMD_NOT_FOUND = -9000,
    eERR_CMD_PARAM_ERROR = -8999,

    // Non-volatile storage
    eERR_NV_INIT_FAILED = -8500,
    eERR_NV_DATA_TYPE_NOT_FOUND = -8499,
    eERR_NV_DATA_READ_ERROR = -8498,
    eERR_NV_DATA_WRITE_ERROR = -8497,
    eERR_NV_DATA_SIZE_ERROR = -8496,
    eERR_NV_DATA_START_OFFSET_ERROR = -8495,
    eERR_NV_TEST_FAILURE = -8494,
    eERR_NV_FPGA_HEADER_READ_FAILURE = -8493,
    eERR_NV_FPGA_FILE_READ_FAILURE = -8492,

    // Resources
    eERR_MEM_ALLOC_FAILED = -8000,
    eERR_MUTEX_GET = -7999,
    eERR_MUTEX_RELEASE = -7998,
    eERR_MUTEX_GENERAL = -7997,
    eERR_MESSAGE_QUEUE_FULL = -7996,
    eERR_TASK_MSG_ALLOC_FAILED = -7995,
    eERR_TASK_CREATION_FAILED = -7994,
    eERR_CLASS_INSTANTIATE_FAILED = -7993,

    // Interrupts and buses
    eERR_INT_PARAM_OUT_OF_RANGE = -6993,
    eERR_INT_INSTALL_FAILURE = -6992,
    eERR_INT_UNINSTALL_PRIORITY_NOT_USED = -6990,
    eERR_INT_RTS_NOT_SET = -6989,
    eERR_SPI_BUS_NOT_IDLE = -6988,
    eERR_DRV_REG = -6972,

    // Connections
    eERR_UI_OPEN_FAILED = -6000,
    eERR_UI_IO_FAILED = -5999,
    eERR_UI_DETECT_DISCONNECT = -5998,
    eERR_UI_BIND_FAILED = -5997,
    eERR_UI_CLOSE_FAILED = -5996,

    // Video formats
    eERR_VIDFMT_FOUND_DUPLICATE_STD_FORMAT_NAME = -5000,
    eERR_VIDFMT_VID_MGR_NOT_INITIALIZED = -4999,
    eERR_VIDFMT_INITIALIAZTION_ERR = -4997,
    eERR_VIDFMT_CUSTOM_DATA_RETRIVAL = -4996,
    eERR_VIDFMT_MAX_CUSTOM_FORMATS_SAVED = -4995,
    eERR_VIDFMT_NAME_SIZE = -4994,
    eERR_VIDFMT_FRONTPORCH_CALC = -4993,
    eERR_VIDFMT_HPOSITION_CALC = -4992,
    eERR_VIDFMT_HSYNC_CALC = -4991,
    eERR_VIDFMT_HTOTAL_CALC = -4990,
    eERR_VIDFMT_HACTIVE_CALC = -4989,
    eERR_VIDFMT_VFREQ_CALC = -4988,
    eERR_VIDFMT_VSYNC_CALC = -4987,
    eERR_VIDFMT_VPOSITION_CALC = -4986,
    eERR_VIDFMT_VACTIVE_CALC = -4985,
    eERR_VIDFMT_VTOTAL_CALC = -4984,
    eERR_VIDFMT_HPOLARITY = -4983,
    eERR_VIDFMT_VPOLARITY = -4982,
    eERR_VIDFMT_ASPECT_RATIO = -4981,
    eERR_VIDFMT_TYPE = -4980,
    eERR_VIDFMT_OCLOCK = -4979,
    eERR_VIDFMT_INTERLACED = -4978,
    eERR_VIDFMT_INITIAL_H_VALUES = -4977,
    eERR_VIDFMT_INITIAL_V_VALUES = -4976,
    eERR_VIDFMT_DUPLICATE_NAME_FOUND = -4975,

    // Presets
    eERR_PRESET_NAME_SIZE = -4000,
    eERR_PRESET_LIST_FULL = -3999,
    eERR_PRESET_DATA_ERROR = -3998,
    eERR_PRESET_NAME_NOT_FOUND = -3997,
    eERR_PRESET_DATA_SIZE = -3996,
    eERR_PRESET_BANK_NUMBER = -3995,

    // Signals
    eERR_VIDSIG_UNKNOWN = -3000,

    // XML
    eERR_XML_PARSER = -2500,
    eERR_SECTIONNAME_MISMATCH = -2499,

    // Entries
    eERR_ENTRY_ALREADY_EXISTS = -2000,
    eERR_DATA_ALREADY_SELECTED = -1999,
    eERR_DUPLICATE_NESTED_ENTRY = -1998,

    // Known outside the program by number only: ProcessSystemError() prints no name for these.
    eERR_NOT_ALLOWED = -9990,    ///< refused in the present state, or no handler for the command id
    eERR_MISSING_OBJECT = -9989, ///< an object that the operation needs does not exist
    eERR_UPGRADE_FILE_MISSING = -6982,
    eERR_DECODER_SYNC_TYPE = -6971, ///< the decoder cannot take that sync type on that connector
    eERR_SPI_OPEN = -1996,
    eERR_I2C_OPEN = -1995,
};

/// For a sequence whose steps all run whatever happens, and which reports its first failure.
class FirstFailure {
public:
    /// Takes note of a step's status and passes it on.
    int Note(int status)
    {
        if (m_status == eSUCCESS && status < 0)
            m_status = status;
        return status;
    }
    int Status() const { return m_status; }

private:
    int m_status = eSUCCESS;
};
