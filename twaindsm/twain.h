// The TWAIN protocol as this program speaks it: the records, constants and
// entry point shared by the application side (intake/acquire/) and the
// program's own data-source manager (twaindsm/).
//
// Only what the program uses is defined, with the values of the TWAIN 1.x
// standard. The widths are fixed rather than `long`, so the records are the
// same on 64-bit Linux: TW_UINT32 is 32 bits, and handles and memory
// references are pointer-sized (TW_HANDLE, TW_MEMREF). The records are packed
// to 2 bytes as the standard packs them, so TW_ONEVALUE is 6 bytes.
//
// Handles. Where TWAIN hands over a block of memory (a capability container,
// a transferred image) it is a TW_HANDLE made by TwHandleAlloc: a block that
// knows its own size, so the receiver can check what it reads against it.
// Both sides run in one process with one heap; whoever the protocol makes the
// owner frees the block with TwHandleFree (the application frees the image
// and the containers the source returns).
#ifndef TWAINDSM_TWAIN_H
#define TWAINDSM_TWAIN_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

typedef int8_t TW_INT8;
typedef int16_t TW_INT16;
typedef int32_t TW_INT32;
typedef uint8_t TW_UINT8;
typedef uint16_t TW_UINT16;
typedef uint32_t TW_UINT32;
typedef uint16_t TW_BOOL;
typedef void* TW_MEMREF;
typedef void* TW_HANDLE;
// 32 bytes of text plus the terminating zero and one byte of padding.
typedef char TW_STR32[34];

#pragma pack(push, 2)

struct TW_FIX32 {
    TW_INT16 Whole;
    TW_UINT16 Frac;
};

struct TW_VERSION {
    TW_UINT16 MajorNum;
    TW_UINT16 MinorNum;
    TW_UINT16 Language;
    TW_UINT16 Country;
    TW_STR32 Info;
};

struct TW_IDENTITY {
    TW_UINT32 Id;
    TW_VERSION Version;
    TW_UINT16 ProtocolMajor;
    TW_UINT16 ProtocolMinor;
    TW_UINT32 SupportedGroups;
    TW_STR32 Manufacturer;
    TW_STR32 ProductFamily;
    TW_STR32 ProductName;
};

struct TW_STATUS {
    TW_UINT16 ConditionCode;
    TW_UINT16 Reserved;
};

struct TW_USERINTERFACE {
    TW_BOOL ShowUI;
    TW_BOOL ModalUI;
    TW_HANDLE hParent;  // the application's parent window (a wxWindow*), or null
};

struct TW_EVENT {
    TW_MEMREF pEvent;  // opaque: this program's loop sends a poll with null
    TW_UINT16 TWMessage;
};

struct TW_PENDINGXFERS {
    TW_UINT16 Count;  // 0xFFFF (-1): an unknown number is pending
    TW_UINT32 Reserved;
};

struct TW_IMAGEINFO {
    TW_FIX32 XResolution;
    TW_FIX32 YResolution;
    TW_INT32 ImageWidth;
    TW_INT32 ImageLength;  // -1 while unknown
    TW_INT16 SamplesPerPixel;
    TW_INT16 BitsPerSample[8];
    TW_INT16 BitsPerPixel;
    TW_BOOL Planar;
    TW_INT16 PixelType;
    TW_UINT16 Compression;
};

struct TW_CAPABILITY {
    TW_UINT16 Cap;
    TW_UINT16 ConType;
    TW_HANDLE hContainer;
};

struct TW_ONEVALUE {
    TW_UINT16 ItemType;
    TW_UINT32 Item;
};

struct TW_ENUMERATION {
    TW_UINT16 ItemType;
    TW_UINT32 NumItems;
    TW_UINT32 CurrentIndex;
    TW_UINT32 DefaultIndex;
    TW_UINT8 ItemList[1];
};

struct TW_RANGE {
    TW_UINT16 ItemType;
    TW_UINT32 MinValue;
    TW_UINT32 MaxValue;
    TW_UINT32 StepSize;
    TW_UINT32 DefaultValue;
    TW_UINT32 CurrentValue;
};

#pragma pack(pop)

static_assert(sizeof(TW_ONEVALUE) == 6, "TW_ONEVALUE is 6 bytes");
static_assert(sizeof(TW_IDENTITY) == 4 + 42 + 4 + 4 + 3 * 34, "TW_IDENTITY layout");

// Data groups.
const TW_UINT32 DG_CONTROL = 0x0001;
const TW_UINT32 DG_IMAGE = 0x0002;

// Data argument types.
const TW_UINT16 DAT_CAPABILITY = 0x0001;
const TW_UINT16 DAT_EVENT = 0x0002;
const TW_UINT16 DAT_IDENTITY = 0x0003;
const TW_UINT16 DAT_PARENT = 0x0004;
const TW_UINT16 DAT_PENDINGXFERS = 0x0005;
const TW_UINT16 DAT_STATUS = 0x0008;
const TW_UINT16 DAT_USERINTERFACE = 0x0009;
const TW_UINT16 DAT_IMAGEINFO = 0x0101;
const TW_UINT16 DAT_IMAGENATIVEXFER = 0x0104;

// Messages.
const TW_UINT16 MSG_NULL = 0x0000;
const TW_UINT16 MSG_GET = 0x0001;
const TW_UINT16 MSG_GETCURRENT = 0x0002;
const TW_UINT16 MSG_GETDEFAULT = 0x0003;
const TW_UINT16 MSG_GETFIRST = 0x0004;
const TW_UINT16 MSG_GETNEXT = 0x0005;
const TW_UINT16 MSG_SET = 0x0006;
const TW_UINT16 MSG_RESET = 0x0007;
const TW_UINT16 MSG_XFERREADY = 0x0101;
const TW_UINT16 MSG_CLOSEDSREQ = 0x0102;
const TW_UINT16 MSG_CLOSEDSOK = 0x0103;
const TW_UINT16 MSG_DEVICEEVENT = 0x0104;
const TW_UINT16 MSG_OPENDSM = 0x0301;
const TW_UINT16 MSG_CLOSEDSM = 0x0302;
const TW_UINT16 MSG_OPENDS = 0x0401;
const TW_UINT16 MSG_CLOSEDS = 0x0402;
const TW_UINT16 MSG_USERSELECT = 0x0403;
const TW_UINT16 MSG_DISABLEDS = 0x0501;
const TW_UINT16 MSG_ENABLEDS = 0x0502;
const TW_UINT16 MSG_PROCESSEVENT = 0x0601;
const TW_UINT16 MSG_ENDXFER = 0x0701;

// Return codes.
const TW_UINT16 TWRC_SUCCESS = 0;
const TW_UINT16 TWRC_FAILURE = 1;
const TW_UINT16 TWRC_CHECKSTATUS = 2;
const TW_UINT16 TWRC_CANCEL = 3;
const TW_UINT16 TWRC_DSEVENT = 4;
const TW_UINT16 TWRC_NOTDSEVENT = 5;
const TW_UINT16 TWRC_XFERDONE = 6;
const TW_UINT16 TWRC_ENDOFLIST = 7;

// Condition codes.
const TW_UINT16 TWCC_SUCCESS = 0;
const TW_UINT16 TWCC_BUMMER = 1;
const TW_UINT16 TWCC_LOWMEMORY = 2;
const TW_UINT16 TWCC_NODS = 3;
const TW_UINT16 TWCC_MAXCONNECTIONS = 4;
const TW_UINT16 TWCC_OPERATIONERROR = 5;
const TW_UINT16 TWCC_BADCAP = 6;
const TW_UINT16 TWCC_BADPROTOCOL = 9;
const TW_UINT16 TWCC_BADVALUE = 10;
const TW_UINT16 TWCC_SEQERROR = 11;
const TW_UINT16 TWCC_BADDEST = 12;
const TW_UINT16 TWCC_CAPUNSUPPORTED = 13;
const TW_UINT16 TWCC_CAPBADOPERATION = 14;
const TW_UINT16 TWCC_CAPSEQERROR = 15;
const TW_UINT16 TWCC_DENIED = 16;
const TW_UINT16 TWCC_FILEEXISTS = 17;
const TW_UINT16 TWCC_FILENOTFOUND = 18;
const TW_UINT16 TWCC_NOTEMPTY = 19;
const TW_UINT16 TWCC_PAPERJAM = 20;
const TW_UINT16 TWCC_PAPERDOUBLEFEED = 21;
const TW_UINT16 TWCC_FILEWRITEERROR = 22;
const TW_UINT16 TWCC_CHECKDEVICEONLINE = 23;

// Container types.
const TW_UINT16 TWON_ARRAY = 3;
const TW_UINT16 TWON_ENUMERATION = 4;
const TW_UINT16 TWON_ONEVALUE = 5;
const TW_UINT16 TWON_RANGE = 6;
const TW_UINT16 TWON_DONTCARE16 = 0xFFFF;

// Item types.
const TW_UINT16 TWTY_INT8 = 0;
const TW_UINT16 TWTY_INT16 = 1;
const TW_UINT16 TWTY_INT32 = 2;
const TW_UINT16 TWTY_UINT8 = 3;
const TW_UINT16 TWTY_UINT16 = 4;
const TW_UINT16 TWTY_UINT32 = 5;
const TW_UINT16 TWTY_BOOL = 6;

// Capabilities.
const TW_UINT16 CAP_XFERCOUNT = 0x0001;

// Pixel types.
const TW_INT16 TWPT_BW = 0;
const TW_INT16 TWPT_GRAY = 1;
const TW_INT16 TWPT_RGB = 2;
const TW_INT16 TWPT_PALETTE = 3;

// Language and country.
const TW_UINT16 TWLG_USA = 13;
const TW_UINT16 TWCY_USA = 1;

// The entry point of a data-source manager.
typedef TW_UINT16 (*DSMENTRYPROC)(TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg,
                                  TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
#define TWAIN_DSM_ENTRY_NAME "DSM_Entry"

// ---- Handles ----
// A handle points at a header holding the size of the data that follows it.
struct TwHandleHeader {
    size_t size;
};

// A zeroed block of `size` bytes, or null when memory is short.
inline TW_HANDLE TwHandleAlloc(size_t size) {
    void* block = std::calloc(1, sizeof(TwHandleHeader) + size);
    if (block == nullptr) return nullptr;
    static_cast<TwHandleHeader*>(block)->size = size;
    return block;
}

// The data of a handle (null for a null handle).
inline void* TwHandleLock(TW_HANDLE handle) {
    return handle == nullptr ? nullptr : static_cast<TwHandleHeader*>(handle) + 1;
}

// The size of a handle's data (0 for a null handle).
inline size_t TwHandleSize(TW_HANDLE handle) {
    return handle == nullptr ? 0 : static_cast<TwHandleHeader*>(handle)->size;
}

inline void TwHandleFree(TW_HANDLE handle) {
    std::free(handle);
}

// Copies `text` into a TW_STR32: at most 32 bytes, cut on a UTF-8 character
// boundary, zero-terminated.
inline void TwCopyStr32(TW_STR32 field, const char* text) {
    std::memset(field, 0, sizeof(TW_STR32));
    size_t length = std::strlen(text);
    if (length > 32) {
        length = 32;
        // Step back over continuation bytes so no character is cut in half.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    }
    std::memcpy(field, text, length);
}

#endif  // TWAINDSM_TWAIN_H
