// Compound files: storages and streams kept in one file in the standard compound-file format.
#pragma once

#include "platform/com/storage.h"

// Creates a compound file, opened for writing (STG_E_INVALIDFLAG otherwise). STGM_CREATE
// replaces an existing file; without it an existing file is STG_E_FILEALREADYEXISTS. The new,
// empty file is on disk when the call returns. A null or empty name is STG_E_INVALIDNAME
// (temporary compound files are not supported).
//
// The whole tree is kept in memory. The file is written anew under a temporary name and renamed
// over the old one, so the file on disk is always a whole file, old or new: on Commit of the
// root, and, in direct mode, when the last object open on the file is released (a transacted
// file keeps only what was committed, and Revert of the root goes back to it).
//
// Sharing: while a storage is open for writing, no other open of the file (in this process or
// another) may write it or read it with STGM_SHARE_EXCLUSIVE / STGM_SHARE_DENY_WRITE; such opens,
// and a StgCreateDocfile that would replace it, answer STG_E_SHAREVIOLATION. Readers that deny
// writing keep writers out the same way. A reader with STGM_SHARE_DENY_NONE always opens and
// sees the file as last saved.
HRESULT StgCreateDocfile(const OLECHAR* name, DWORD grfMode, DWORD reserved, IStorage** out);

// Opens an existing compound file, read whole into memory. STG_E_FILENOTFOUND when there is no
// such file, STG_E_FILEALREADYEXISTS when the file is not a compound file, STG_E_INVALIDHEADER,
// STG_E_READFAULT or STG_E_DOCFILECORRUPT when it claims to be one but its structure or its
// streams are damaged, STG_E_SHAREVIOLATION as above. priority and exclude must be null.
HRESULT StgOpenStorage(const OLECHAR* name, IStorage* priority, DWORD grfMode, SNB exclude, DWORD reserved,
                       IStorage** out);

// S_OK when the file starts with the compound-file signature, S_FALSE when it does not,
// STG_E_FILENOTFOUND when it cannot be opened.
HRESULT StgIsStorageFile(const OLECHAR* name);
