// CryptoAPI: the symmetric part that the logon tool uses, over OpenSSL's
// libcrypto. A provider is an ephemeral context of the enhanced RSA provider
// (CRYPT_VERIFYCONTEXT: no stored key containers); hashes are SHA-1; keys are
// 3DES keys derived from a hash; CryptEncrypt and CryptDecrypt process a
// whole message in one final call, in CBC mode with a zero initialisation
// vector and PKCS#5 padding.
//
// Handles are numbers that name one object each, unique across providers,
// hashes and keys. A hash or key belongs to one thread at a time. Failures
// return FALSE and leave the reason as the thread's last error: an NTE_*
// code below, ERROR_INVALID_PARAMETER for a missing out-argument, or
// ERROR_MORE_DATA for a buffer that is too small.
#pragma once

#include "platform/WinTypes.h"

#if defined(GLIMRA_PLATFORM_CRYPTO_BUILD)
#define WINCRYPTAPI __attribute__((visibility("default")))
#else
#define WINCRYPTAPI
#endif

using HCRYPTPROV = ULONG_PTR;
using HCRYPTHASH = ULONG_PTR;
using HCRYPTKEY = ULONG_PTR;
using ALG_ID = unsigned int;

inline constexpr ALG_ID CALG_SHA1 = 0x00008004;
inline constexpr ALG_ID CALG_3DES = 0x00006603;

inline constexpr DWORD PROV_RSA_FULL = 1;
inline constexpr wchar_t MS_ENHANCED_PROV_W[] = L"Microsoft Enhanced Cryptographic Provider v1.0";

// CryptAcquireContext flags.
inline constexpr DWORD CRYPT_VERIFYCONTEXT = 0xF0000000;
inline constexpr DWORD CRYPT_SILENT = 0x00000040;

// CryptDeriveKey flags. The upper 16 bits may give the key length in bits;
// 0 takes the algorithm's default.
inline constexpr DWORD CRYPT_CREATE_SALT = 0x00000004;

// The provider's failure codes, as the last error.
inline constexpr HRESULT NTE_BAD_UID = static_cast<HRESULT>(0x80090001);  // not a provider
inline constexpr HRESULT NTE_BAD_HASH = static_cast<HRESULT>(0x80090002);
inline constexpr HRESULT NTE_BAD_KEY = static_cast<HRESULT>(0x80090003);
inline constexpr HRESULT NTE_BAD_LEN = static_cast<HRESULT>(0x80090004);
inline constexpr HRESULT NTE_BAD_DATA = static_cast<HRESULT>(0x80090005);
inline constexpr HRESULT NTE_BAD_SIGNATURE = static_cast<HRESULT>(0x80090006);
inline constexpr HRESULT NTE_BAD_ALGID = static_cast<HRESULT>(0x80090008);
inline constexpr HRESULT NTE_BAD_FLAGS = static_cast<HRESULT>(0x80090009);
inline constexpr HRESULT NTE_BAD_HASH_STATE = static_cast<HRESULT>(0x8009000C);
inline constexpr HRESULT NTE_NO_MEMORY = static_cast<HRESULT>(0x8009000E);
inline constexpr HRESULT NTE_BAD_KEYSET = static_cast<HRESULT>(0x80090016);
inline constexpr HRESULT NTE_PROV_TYPE_NOT_DEF = static_cast<HRESULT>(0x80090017);
inline constexpr HRESULT NTE_KEYSET_NOT_DEF = static_cast<HRESULT>(0x80090019);
inline constexpr HRESULT NTE_BAD_KEYSET_PARAM = static_cast<HRESULT>(0x8009001F);
inline constexpr HRESULT NTE_FAIL = static_cast<HRESULT>(0x80090020);

// Only ephemeral contexts: the flags must hold CRYPT_VERIFYCONTEXT (else
// NTE_BAD_KEYSET) and nothing beyond CRYPT_SILENT (NTE_BAD_FLAGS), and the
// container must be null or empty (NTE_BAD_KEYSET_PARAM). The provider is
// the enhanced one, by that name or null (else NTE_KEYSET_NOT_DEF), of type
// PROV_RSA_FULL (else NTE_PROV_TYPE_NOT_DEF).
WINCRYPTAPI BOOL CryptAcquireContextW(HCRYPTPROV* provider, LPCWSTR container,
                                      LPCWSTR providerName, DWORD providerType, DWORD flags);
// Flags must be 0. Hashes and keys made with the provider stay usable.
WINCRYPTAPI BOOL CryptReleaseContext(HCRYPTPROV provider, DWORD flags);

// SHA-1 only (else NTE_BAD_ALGID), without a key and with flags 0.
WINCRYPTAPI BOOL CryptCreateHash(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTKEY key, DWORD flags,
                                 HCRYPTHASH* hash);
// Adds data until a key is derived from the hash, which finishes it; data
// added after that gives NTE_BAD_HASH_STATE.
WINCRYPTAPI BOOL CryptHashData(HCRYPTHASH hash, const BYTE* data, DWORD length, DWORD flags);
WINCRYPTAPI BOOL CryptDestroyHash(HCRYPTHASH hash);

// A 3DES key (192 bits) from the hash value h. The key is longer than h, so
// it is the first 24 bytes of SHA-1((64 bytes 0x36) XOR h) followed by
// SHA-1((64 bytes 0x5C) XOR h). Of the flags only CRYPT_CREATE_SALT is
// taken, and ignored: a block cipher key has no salt.
WINCRYPTAPI BOOL CryptDeriveKey(HCRYPTPROV provider, ALG_ID algorithm, HCRYPTHASH hash, DWORD flags,
                                HCRYPTKEY* key);
// Wipes the key.
WINCRYPTAPI BOOL CryptDestroyKey(HCRYPTKEY key);

// Whole messages only: `final` must be TRUE (else ERROR_CALL_NOT_IMPLEMENTED),
// the hash 0 (NTE_BAD_HASH) and the flags 0 (NTE_BAD_FLAGS). Messages are
// limited to 2^31 - 9 bytes (NTE_BAD_LEN).
//
// Encrypts the *length bytes of data in place and sets *length to the cipher
// length: the length rounded up past the next multiple of 8. Null data only
// sets *length to the cipher length; a buffer of fewer bytes than that gives
// ERROR_MORE_DATA with *length set to it.
WINCRYPTAPI BOOL CryptEncrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data,
                              DWORD* length, DWORD bufferLength);
// Decrypts the *length bytes of data in place and sets *length to the plain
// length. A length that is not a whole number of blocks, or padding that does
// not check out (another key, damaged data), gives NTE_BAD_DATA.
WINCRYPTAPI BOOL CryptDecrypt(HCRYPTKEY key, HCRYPTHASH hash, BOOL final, DWORD flags, BYTE* data,
                              DWORD* length);
