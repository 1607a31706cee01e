// The program search and the current drive and directory as texts.
#include "launcher/launcher.h"

#include <cstring>
#include <new>

namespace {

// Copies src into dest of size bytes, cut to fit; FALSE when it was cut.
BOOL CopyText(PSZ dest, PCSZ src, size_t size) {
    if (size == 0)
        return FALSE;
    size_t n = strlen(src);
    BOOL fits = n < size;
    if (!fits)
        n = size - 1;
    memcpy(dest, src, n);
    dest[n] = '\0';
    return fits;
}

// Appends src to the text in dest of size bytes; FALSE (dest unchanged)
// when it does not fit.
BOOL AppendText(PSZ dest, PCSZ src, size_t size) {
    size_t used = strlen(dest), n = strlen(src);
    if (used + n >= size)
        return FALSE;
    memcpy(dest + used, src, n + 1);
    return TRUE;
}

void UpperCase(PSZ text) {
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z')
            *text = CHAR(*text - 'a' + 'A');
}

// The name with "." and the extension when its file part has no ".";
// nullptr when none is needed or no memory is there.
PSZ WithExtension(PCSZ name, PCSZ extension) {
    PCSZ file = strrchr(name, '\\');
    file = file ? file + 1 : name;
    if (strchr(file, '.'))
        return nullptr;
    size_t n = strlen(name), e = strlen(extension);
    PSZ extended = new (std::nothrow) CHAR[n + 1 + e + 1];
    if (!extended)
        return nullptr;
    memcpy(extended, name, n);
    extended[n] = '.';
    memcpy(extended + n + 1, extension, e + 1);
    return extended;
}

// Builds the path of name in result; 0, or 2 with result = name.
USHORT BuildPath(PSZ result, PCSZ name, PCSZ pathVariable, USHORT length) {
    const BOOL hasDrive = name[0] != '\0' && name[1] == ':';
    const BOOL hasBackslash = strrchr(name, '\\') != nullptr;
    const size_t nameLength = strlen(name);
    BOOL built = FALSE;
    if (!hasBackslash && !hasDrive) {
        if (pathVariable) {
            built = DosSearchPath(DSP_IMPLIEDCUR | DSP_PATHREF, pathVariable, name, (PBYTE)result,
                                  length) == NO_ERROR;
        } else {
            built = CurrentDriveAndDir(result, length, 1) == NO_ERROR &&
                    AppendText(result, name, length);
        }
    } else if (!hasDrive) {
        if (name[0] == '\\') {
            if (length > 2 + nameLength) {
                result[0] = CHAR('A' + CurrentDrive() - 1);
                result[1] = ':';
                memcpy(result + 2, name, nameLength + 1);
                built = TRUE;
            }
        } else {
            built = length > nameLength &&
                    CurrentDriveAndDir(result, USHORT(length - nameLength), 1) == NO_ERROR &&
                    AppendText(result, name, length);
        }
    } else if (name[2] == '\\') {
        built = CopyText(result, name, length);
    } else {
        // Drive-relative: the current directory of that drive.
        CHAR letter = name[0];
        if (letter >= 'a' && letter <= 'z')
            letter = CHAR(letter - 'a' + 'A');
        if (letter >= 'A' && letter <= 'Z' && length > nameLength + 2) {
            result[0] = letter;
            result[1] = ':';
            built = CurrentDirOfDrive(result + 2, USHORT(letter - 'A' + 1),
                                      USHORT(length - nameLength), 1) == NO_ERROR &&
                    AppendText(result, name + 2, length);
        }
    }
    if (built)
        return 0;
    CopyText(result, name, length);
    return 2;
}

} // namespace

USHORT SearchProgram(PSZ result, PCSZ name, PCSZ pathVariable, USHORT length, PCSZ defaultExtension,
                     PUSHORT extensionAdded) {
    if (extensionAdded)
        *extensionAdded = 0;
    if (length == 0)
        return 2;
    if (name == nullptr || *name == '\0') {
        result[0] = '\0';
        return 13;
    }
    PSZ extended = defaultExtension ? WithExtension(name, defaultExtension) : nullptr;
    if (extended) {
        name = extended;
        if (extensionAdded)
            *extensionAdded = 1;
    }
    USHORT code = BuildPath(result, name, pathVariable, length);
    UpperCase(result);
    if (code == 0) {
        HDIR dir = HDIR_SYSTEM;
        FILEFINDBUF found;
        USHORT count = 1;
        code = DosFindFirst(result, &dir, 0, &found, sizeof found, &count, 0);
    }
    delete[] extended;
    return code;
}

USHORT CurrentDrive(void) {
    USHORT drive = 0;
    ULONG map = 0;
    DosQCurDisk(&drive, &map);
    return drive;
}

USHORT CurrentDirOfDrive(PSZ buffer, USHORT drive, USHORT length, USHORT trailingBackslash) {
    if (length < 2)
        return ERROR_BUFFER_OVERFLOW;
    buffer[0] = '\\';
    USHORT size = USHORT(length - 1);
    USHORT rc = DosQCurDir(drive, (PBYTE)buffer + 1, &size);
    if (rc != NO_ERROR) {
        buffer[0] = '\0';
        return rc;
    }
    size_t n = strlen(buffer);
    if (trailingBackslash && buffer[n - 1] != '\\') {
        if (n + 1 >= length)
            return ERROR_BUFFER_OVERFLOW;
        buffer[n] = '\\';
        buffer[n + 1] = '\0';
    }
    return NO_ERROR;
}

USHORT CurrentDriveAndDir(PSZ buffer, USHORT length, USHORT trailingBackslash) {
    if (length < 4)
        return ERROR_BUFFER_OVERFLOW;
    USHORT drive = CurrentDrive();
    buffer[0] = CHAR('A' + drive - 1);
    buffer[1] = ':';
    return CurrentDirOfDrive(buffer + 2, drive, USHORT(length - 2), trailingBackslash);
}

void TrimChar(PSZ text, CHAR c) {
    size_t start = 0, end = strlen(text);
    while (start < end && text[start] == c)
        ++start;
    while (end > start && text[end - 1] == c)
        --end;
    memmove(text, text + start, end - start);
    text[end - start] = '\0';
}
