#pragma once

#include <cstdint>
#include <string>

#include "open_documents.h"

// Whoever follows the editor's buffers beyond the protocol's answers (a window drawing them, a
// socket asking the editor to show a line): told of each buffer's life as the server takes it.
class DocumentFollower {
  public:
    virtual ~DocumentFollower() = default;
    virtual void Opened(const OpenDocument& /*document*/) {}
    virtual void Changed(const OpenDocument& /*document*/) {}
    // The editor wrote the buffer to its file: the two hold the same text.
    virtual void Saved(const OpenDocument& /*document*/) {}
    virtual void Closed(const std::string& /*uri*/) {}
    // The editor's cursor rests on this 1-based line of the document.
    virtual void CursorRested(const OpenDocument& /*document*/, int32_t /*line*/) {}
};
