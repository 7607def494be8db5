// The exception classes of the core runtime: one class per result code, for
// code written with language exceptions rather than result codes. A failed
// NResult becomes an exception built from the thread's error record, so it
// carries the record's texts and its chain of inner records.
#pragma once

// Exceptions exist only in C++; a C program reads the error record instead.
#ifdef __cplusplus

#include "NAllocator.h"
#include "NErrors.h"

namespace Tavrel {

using nbase::NWString;

// Describes one exception class.
struct NClassRecord {
  const NWChar* name;
  const NClassRecord* parent;
  NInt isAbstract;
  NSizeType instanceSize;
};

class NObjectBase : public nbase::NAllocated {
 public:
  virtual ~NObjectBase() = default;
  virtual const NClassRecord* GetTypeRecord() const;
  static const NClassRecord kClassRecord;
};

class NException : public NObjectBase {
 public:
  NException(const NWChar* message = nullptr, NException* inner = nullptr);
  ~NException() override;
  NException(const NException&) = delete;
  NException& operator=(const NException&) = delete;

  const NClassRecord* GetTypeRecord() const override;
  virtual NWString GetDetailsText() const;

  NResult GetCode() const { return code_; }
  const NWString& GetMessage() const { return message_; }
  const NWString& GetStackTrace() const { return stackTrace_; }
  void SetStackTrace(NWString stackTrace) { stackTrace_ = std::move(stackTrace); }
  const NException* GetInner() const { return inner_; }
  // Takes ownership of inner, replacing (and deleting) any earlier one.
  void SetInner(NException* inner);

  static const NClassRecord kClassRecord;

 protected:
  NException(NResult code, const NWChar* message, NException* inner);

 private:
  NResult code_;
  NWString message_;
  NWString stackTrace_;
  NException* inner_;
};

// A class whose only addition to its base is its code and class record.
#define TAVREL_EXCEPTION_CLASS(Name, Base, Code)                                     \
  class Name : public Base {                                                         \
   public:                                                                           \
    explicit Name(const NWChar* message = nullptr, NException* inner = nullptr)      \
        : Base(Code, message, inner) {}                                              \
    const NClassRecord* GetTypeRecord() const override { return &kClassRecord; }     \
    static const NClassRecord kClassRecord;                                          \
                                                                                     \
   protected:                                                                        \
    using Base::Base;                                                                \
  }

TAVREL_EXCEPTION_CLASS(BioBaseException, NException, N_E_CORE);

class NArgumentException : public BioBaseException {
 public:
  NArgumentException(const NWChar* message = nullptr, const NWChar* paramName = nullptr,
                     NException* inner = nullptr);
  const NClassRecord* GetTypeRecord() const override;
  NWString GetDetailsText() const override;
  const NWString& GetParamName() const { return paramName_; }
  static const NClassRecord kClassRecord;

 protected:
  NArgumentException(NResult code, const NWChar* message, const NWChar* paramName,
                     NException* inner);

 private:
  NWString paramName_;
};

// Argument classes below NArgumentException take the parameter name first.
#define TAVREL_ARGUMENT_EXCEPTION_CLASS(Name, Code)                                  \
  class Name : public NArgumentException {                                           \
   public:                                                                           \
    explicit Name(const NWChar* paramName = nullptr, const NWChar* message = nullptr, \
                  NException* inner = nullptr)                                       \
        : NArgumentException(Code, message, paramName, inner) {}                     \
    const NClassRecord* GetTypeRecord() const override { return &kClassRecord; }     \
    static const NClassRecord kClassRecord;                                          \
  }

TAVREL_ARGUMENT_EXCEPTION_CLASS(NArgumentNullException, N_E_ARGUMENT_NULL);
TAVREL_ARGUMENT_EXCEPTION_CLASS(NArgumentOutOfRangeException, N_E_ARGUMENT_OUT_OF_RANGE);
TAVREL_ARGUMENT_EXCEPTION_CLASS(NInvalidEnumArgumentException, N_E_INVALID_ENUM_ARGUMENT);

TAVREL_EXCEPTION_CLASS(NArithmeticException, BioBaseException, N_E_ARITHMETIC);
TAVREL_EXCEPTION_CLASS(NOverflowException, NArithmeticException, N_E_OVERFLOW);
TAVREL_EXCEPTION_CLASS(NFormatException, BioBaseException, N_E_FORMAT);
TAVREL_EXCEPTION_CLASS(NIndexOutOfRangeException, BioBaseException, N_E_INDEX_OUT_OF_RANGE);
TAVREL_EXCEPTION_CLASS(NInvalidCastException, BioBaseException, N_E_INVALID_CAST);
TAVREL_EXCEPTION_CLASS(NInvalidOperationException, BioBaseException, N_E_INVALID_OPERATION);
TAVREL_EXCEPTION_CLASS(NNotImplementedException, BioBaseException, N_E_NOT_IMPLEMENTED);
TAVREL_EXCEPTION_CLASS(NNotSupportedException, BioBaseException, N_E_NOT_SUPPORTED);
TAVREL_EXCEPTION_CLASS(NNullReferenceException, BioBaseException, N_E_NULL_REFERENCE);
TAVREL_EXCEPTION_CLASS(NOutOfMemoryException, BioBaseException, N_E_OUT_OF_MEMORY);
TAVREL_EXCEPTION_CLASS(NSecurityException, BioBaseException, N_E_SECURITY);
TAVREL_EXCEPTION_CLASS(NParameterException, BioBaseException, N_E_PARAMETER);
TAVREL_EXCEPTION_CLASS(NParameterReadOnlyException, NParameterException, N_E_PARAMETER_READ_ONLY);

TAVREL_EXCEPTION_CLASS(NIOException, BioBaseException, N_E_IO);
TAVREL_EXCEPTION_CLASS(NDirectoryNotFoundException, NIOException, N_E_DIRECTORY_NOT_FOUND);
TAVREL_EXCEPTION_CLASS(NDriveNotFoundException, NIOException, N_E_DRIVE_NOT_FOUND);
TAVREL_EXCEPTION_CLASS(NEndOfStreamException, NIOException, N_E_END_OF_STREAM);
TAVREL_EXCEPTION_CLASS(NPathTooLongException, NIOException, N_E_PATH_TOO_LONG);

// An I/O failure that names the file it concerns.
class NFileIOException : public NIOException {
 public:
  NWString GetDetailsText() const override;
  const NWString& GetFileName() const { return fileName_; }

 protected:
  NFileIOException(NResult code, const NWChar* message, const NWChar* fileName,
                   NException* inner);

 private:
  NWString fileName_;
};

#define TAVREL_FILE_EXCEPTION_CLASS(Name, Code)                                      \
  class Name : public NFileIOException {                                             \
   public:                                                                           \
    explicit Name(const NWChar* message = nullptr, const NWChar* fileName = nullptr, \
                  NException* inner = nullptr)                                       \
        : NFileIOException(Code, message, fileName, inner) {}                        \
    const NClassRecord* GetTypeRecord() const override { return &kClassRecord; }     \
    static const NClassRecord kClassRecord;                                          \
  }

TAVREL_FILE_EXCEPTION_CLASS(NFileNotFoundException, N_E_FILE_NOT_FOUND);
TAVREL_FILE_EXCEPTION_CLASS(NFileLoadException, N_E_FILE_LOAD);

class NExternalException : public BioBaseException {
 public:
  explicit NExternalException(const NWChar* message = nullptr, NInt errorCode = 0,
                              NException* inner = nullptr);
  const NClassRecord* GetTypeRecord() const override;
  NWString GetDetailsText() const override;
  NInt GetErrorCode() const { return errorCode_; }
  static const NClassRecord kClassRecord;

 protected:
  NExternalException(NResult code, const NWChar* message, NInt errorCode, NException* inner);

 private:
  NInt errorCode_;
};

#define TAVREL_EXTERNAL_EXCEPTION_CLASS(Name, Code)                                  \
  class Name : public NExternalException {                                           \
   public:                                                                           \
    explicit Name(const NWChar* message = nullptr, NInt errorCode = 0,               \
                  NException* inner = nullptr)                                       \
        : NExternalException(Code, message, errorCode, inner) {}                     \
    const NClassRecord* GetTypeRecord() const override { return &kClassRecord; }     \
    static const NClassRecord kClassRecord;                                          \
  }

TAVREL_EXTERNAL_EXCEPTION_CLASS(NComException, N_E_COM);
TAVREL_EXTERNAL_EXCEPTION_CLASS(NSysException, N_E_SYS);
TAVREL_EXTERNAL_EXCEPTION_CLASS(NWin32Exception, N_E_WIN32);

class NClrException : public NExternalException {
 public:
  explicit NClrException(const NWChar* message = nullptr, intptr_t data = 0,
                         NException* inner = nullptr);
  const NClassRecord* GetTypeRecord() const override;
  intptr_t GetData() const { return data_; }
  static const NClassRecord kClassRecord;

 private:
  intptr_t data_;
};

// Any code without a class of its own; keeps the code it was made with.
class TavrelException : public BioBaseException {
 public:
  TavrelException(NResult code, const NWChar* message = nullptr, NException* inner = nullptr);
  const NClassRecord* GetTypeRecord() const override;
  NWString GetDetailsText() const override;
  static const NClassRecord kClassRecord;
};

#undef TAVREL_EXCEPTION_CLASS
#undef TAVREL_ARGUMENT_EXCEPTION_CLASS
#undef TAVREL_FILE_EXCEPTION_CLASS
#undef TAVREL_EXTERNAL_EXCEPTION_CLASS

// Throws NArgumentOutOfRangeException for a code of zero or more.
void NExceptionCheckCode(NResult code);
// A new exception of the class for code.
NException* NExceptionCreateForCode(NResult code, const NWChar* message, const NWChar* paramName,
                                    intptr_t data, NInt externalErrorCode);
// The exception for a record, with the record's inner chain as inner exceptions.
NException* NExceptionCreateFromRecord(HNError record);
// The exception for the thread's record when it belongs to code, else a bare
// exception of code's class with the default text.
NException* NExceptionCreateForError(NResult code);
// Throws a pointer to the exception for code; the catcher deletes it.
[[noreturn]] void NThrowException(NResult code);

}  // namespace Tavrel

// The call-stack text of a record: the failed external function, then one
// "   at function in file:line n" line per frame.
nbase::NWString NErrorRecordFormatCallStack(HNError record);

#endif  // __cplusplus
