// The application's title: plain state, the same on every backend.
#include "platform/forms/application.h"

namespace platform {
namespace {
std::u16string g_title;
}  // namespace

void SetApplicationTitle(const std::u16string& title) { g_title = title; }
const std::u16string& ApplicationTitle() { return g_title; }

}  // namespace platform
