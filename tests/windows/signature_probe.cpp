// Asks Windows itself, inside a test's Wine prefix, about a file's
// Authenticode signature:
//   signature_probe trust CA.der   adds the certificate to the machine's
//                                  trusted roots (a throwaway test CA)
//   signature_probe verify FILE    WinVerifyTrust's verdict on FILE, as
//                                  Explorer and SmartScreen ask for it: the
//                                  HRESULT in hex, 0x00000000 when trusted
#include "Utf8.h"

#include <windows.h>

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int trust(const char *path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> der((std::istreambuf_iterator<char>(file)), {});
    HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE,
                                    L"Root");
    if (!root) {
        std::fprintf(stderr, "signature_probe: no Root store (%lu)\n", GetLastError());
        return 1;
    }
    const BOOL added = CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING, der.data(),
                                                        static_cast<DWORD>(der.size()),
                                                        CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    const DWORD error = GetLastError();
    CertCloseStore(root, 0);
    if (!added) {
        std::fprintf(stderr, "signature_probe: %s not added to the Root store (0x%08lx)\n", path,
                     error);
        return 1;
    }
    return 0;
}

int verify(const char *path)
{
    const std::wstring name = toWide(path);
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof file;
    file.pcwszFilePath = name.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG result = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    std::printf("0x%08lx\n", static_cast<unsigned long>(result));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "trust") == 0)
        return trust(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "verify") == 0)
        return verify(argv[2]);
    std::fprintf(stderr, "usage: signature_probe trust CA.der | verify FILE\n");
    return 2;
}
