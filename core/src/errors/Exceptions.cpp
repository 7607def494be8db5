/*
 * Defines the exception classes' type records, their construction and the extra text that some of
 * them add. A public constructor supplies the code of its class and delegates to one that takes a
 * code, which passes it towards NException, where it is checked and stored. The type records form
 * a tree through their parent pointers, with NObjectBase at the root. An exception owns its inner
 * exception, so deleting the outermost one frees the whole chain.
 */
#include "NException.h"
#include "errors/WideDecimal.h"

namespace Tavrel {

namespace {

// A null text becomes an empty string, because building a string from a null pointer is undefined.
NWString CopyText(const NWChar* text) { return text != nullptr ? NWString(text) : NWString(); }

NWString Decimal(long long value) {
  NWString text;
  nbase::AppendDecimal(text, value);
  return text;
}

// "<label><value>" when the value is not empty, else empty.
NWString Labelled(const NWChar* label, const NWString& value) {
  return value.empty() ? NWString() : NWString(label) + value;
}

}  // namespace

// The u prefix of the first literal carries over to the stringised class name next to it, so
// TavrelException gets the name u"TavrelException". Parent is an address, so the records may refer
// to each other whatever their order.
#define TAVREL_CLASS_RECORD(Name, Parent, isAbstract) \
  const NClassRecord Name::kClassRecord = {u"" #Name, Parent, isAbstract, sizeof(Name)}

// Written out by hand as the root: its null parent is where a walk up the tree ends.
const NClassRecord NObjectBase::kClassRecord = {u"NObjectBase", nullptr, 1, sizeof(NObjectBase)};
// The 1 marks the class as abstract for readers of the record only; C++ still lets
// NExceptionCreateForCode create an NException for N_E_FAILED.
TAVREL_CLASS_RECORD(NException, &NObjectBase::kClassRecord, 1);
TAVREL_CLASS_RECORD(BioBaseException, &NException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NArgumentException, &BioBaseException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NArgumentNullException, &NArgumentException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NArgumentOutOfRangeException, &NArgumentException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NInvalidEnumArgumentException, &NArgumentException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NArithmeticException, &BioBaseException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NOverflowException, &NArithmeticException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NFormatException, &BioBaseException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NIndexOutOfRangeException, &BioBaseException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NInvalidCastException, &BioBaseException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NInvalidOperationException, &BioBaseException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NNotImplementedException, &BioBaseException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NNotSupportedException, &BioBaseException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NNullReferenceException, &BioBaseException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NOutOfMemoryException, &BioBaseException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NSecurityException, &BioBaseException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NParameterException, &BioBaseException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NParameterReadOnlyException, &NParameterException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NIOException, &BioBaseException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NDirectoryNotFoundException, &NIOException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NDriveNotFoundException, &NIOException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NEndOfStreamException, &NIOException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NPathTooLongException, &NIOException::kClassRecord, 0);
// Both file classes name NIOException as their parent, so a walk up the records does not meet
// NFileIOException.
TAVREL_CLASS_RECORD(NFileNotFoundException, &NIOException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NFileLoadException, &NIOException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NExternalException, &BioBaseException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NComException, &NExternalException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NSysException, &NExternalException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NWin32Exception, &NExternalException::kClassRecord, 0);
TAVREL_CLASS_RECORD(NClrException, &NExternalException::kClassRecord, 0);
TAVREL_CLASS_RECORD(TavrelException, &BioBaseException::kClassRecord, 0);

#undef TAVREL_CLASS_RECORD

// The same body is repeated per class because kClassRecord names the static member of the class it
// is written in.
const NClassRecord* NObjectBase::GetTypeRecord() const { return &kClassRecord; }

NException::NException(const NWChar* message, NException* inner)
    : NException(N_E_FAILED, message, inner) {}

// The comma expression runs the check and then yields code, so the check is part of initialising
// code_. With code 0 it throws NArgumentOutOfRangeException and no NException with a success code
// comes to exist.
NException::NException(NResult code, const NWChar* message, NException* inner)
    : code_((NExceptionCheckCode(code), code)), message_(CopyText(message)), inner_(inner) {}

// The inner exception must come from new and belong to this object alone. Its own destructor
// deletes the next one, and so on down the chain.
NException::~NException() { delete inner_; }

const NClassRecord* NException::GetTypeRecord() const { return &kClassRecord; }

// Empty means that there is nothing to add; classes that carry more data define their own version.
NWString NException::GetDetailsText() const { return NWString(); }

void NException::SetInner(NException* inner) {
  // The previous inner exception is freed first, so the argument must not be the one already held.
  delete inner_;
  inner_ = inner;
}

NArgumentException::NArgumentException(const NWChar* message, const NWChar* paramName,
                                       NException* inner)
    : NArgumentException(N_E_ARGUMENT, message, paramName, inner) {}

// Takes the code as a parameter so that a more specific argument error can share the storage of
// paramName_.
NArgumentException::NArgumentException(NResult code, const NWChar* message,
                                       const NWChar* paramName, NException* inner)
    : BioBaseException(code, message, inner), paramName_(CopyText(paramName)) {}

const NClassRecord* NArgumentException::GetTypeRecord() const { return &kClassRecord; }

NWString NArgumentException::GetDetailsText() const {
  // For the name "size" the result is "ParamName: size"; without a name there is no label either.
  return Labelled(u"ParamName: ", paramName_);
}

// Has no form that supplies a code, so whoever constructs it must choose one.
NFileIOException::NFileIOException(NResult code, const NWChar* message, const NWChar* fileName,
                                   NException* inner)
    : NIOException(code, message, inner), fileName_(CopyText(fileName)) {}

NWString NFileIOException::GetDetailsText() const { return Labelled(u"FileName: ", fileName_); }

NExternalException::NExternalException(const NWChar* message, NInt errorCode, NException* inner)
    : NExternalException(N_E_EXTERNAL, message, errorCode, inner) {}

NExternalException::NExternalException(NResult code, const NWChar* message, NInt errorCode,
                                       NException* inner)
    : BioBaseException(code, message, inner), errorCode_(errorCode) {}

const NClassRecord* NExternalException::GetTypeRecord() const { return &kClassRecord; }

NWString NExternalException::GetDetailsText() const {
  // Zero means that no number is known and gives empty text; 5 gives "ErrorCode: 5".
  return errorCode_ != 0 ? NWString(u"ErrorCode: ") + Decimal(errorCode_) : NWString();
}

// Passes 0 as the error number, so NExternalException::GetDetailsText has nothing to print for it;
// the caller's value is kept in data_ instead.
NClrException::NClrException(const NWChar* message, intptr_t data, NException* inner)
    : NExternalException(N_E_CLR, message, 0, inner), data_(data) {}

const NClassRecord* NClrException::GetTypeRecord() const { return &kClassRecord; }

TavrelException::TavrelException(NResult code, const NWChar* message, NException* inner)
    : BioBaseException(code, message, inner) {}

const NClassRecord* TavrelException::GetTypeRecord() const { return &kClassRecord; }

// This class serves as the default case of the factory, so the type alone does not tell which code
// it was. The number is therefore printed without a condition.
NWString TavrelException::GetDetailsText() const {
  return NWString(u"Code: ") + Decimal(GetCode());
}

}  // namespace Tavrel
