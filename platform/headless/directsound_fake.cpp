// The recording DirectSound device of the headless build, and COM set-up recorded as
// calls. See platform/headless/directsound_fake.h.
#include "platform/headless/directsound_fake.h"

#include <cstdio>

#include "platform/headless/recorder.h"

namespace platform {

namespace headless {
namespace {

// Plays the part of DirectSound in memory: calls are written as text lines, and objects live in a
// map from handle to kind, reference count and state. Creating methods check their parent handle
// with Get, store the new object with Make and finish in Answer, which applies injected failures
// and writes the line. A fully released object stays in the map with zero references, so it can
// still be inspected but no longer used. SystemDirectSound hands out the same single instance that
// FakeSound gives to tests. COM set-up is tracked apart from it, per thread, in the general
// recorder.
std::string Hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(v));
  return buf;
}

}  // namespace

// Keeps the part of each line before the first space, which is the method's name, so a test can
// compare the order of calls without their arguments.
std::vector<std::string> FakeDirectSound::Names() const {
  std::vector<std::string> names;
  for (const std::string& line : calls) names.push_back(line.substr(0, line.find(' ')));
  return names;
}

// Also finds objects whose references are all gone, unlike Get, so final state can be read after
// release. The pointer goes into the map and ends with the entry, for instance on a reset.
const FakeDirectSound::Object* FakeDirectSound::Find(SoundHandle handle) const {
  auto it = objects_.find(handle);
  return it == objects_.end() ? nullptr : &it->second;
}

int FakeDirectSound::LiveObjects() const {
  int n = 0;
  for (const auto& entry : objects_) n += entry.second.refs > 0;
  return n;
}

// Here n counts from zero among the live objects of this kind: with n = 1 the first match only
// lowers n to 0 and the second is returned. Too few matches give 0, the same value a failed
// creation leaves in its output.
SoundHandle FakeDirectSound::Live(Kind kind, int n) const {
  for (const auto& entry : objects_) {
    if (entry.second.kind != kind || entry.second.refs == 0) continue;
    if (n-- == 0) return entry.first;
  }
  return 0;
}

// The gate for methods that act on an object: an unknown handle, a released object and one of
// another kind all give null.
FakeDirectSound::Object* FakeDirectSound::Get(SoundHandle handle, Kind kind) {
  auto it = objects_.find(handle);
  if (it == objects_.end() || it->second.refs == 0 || it->second.kind != kind) return nullptr;
  return &it->second;
}

// Handles are numbered upwards and not reused after a release, so a stale handle cannot come to
// mean a newer object.
SoundHandle FakeDirectSound::Make(Object object) {
  SoundHandle handle = next_++;
  objects_[handle] = std::move(object);
  return handle;
}

// Records the call. An injected failure answers its code (and leaves `out` at 0,
// forgetting `made` when it was made for this call); otherwise `out` receives `made`.
SoundResult FakeDirectSound::Answer(const std::string& name, std::string line, SoundHandle made, SoundHandle* out,
                                    bool fresh) {
  // Failures are keyed by method name and stay in force for later calls; an entry holding 0 counts
  // as no failure.
  auto failure = failures.find(name);
  if (failure != failures.end() && failure->second != 0) {
    // Callers make the object before asking for the answer, so a failed creation has to take it
    // out again. With fresh false, made is an object that already existed and must survive the
    // failure.
    if (made && fresh) objects_.erase(made);
    if (out) *out = 0;
    calls.push_back(name + line + " -> error " + Hex(failure->second));
    return failure->second;
  }
  if (out) {
    *out = made;
    line += " -> " + std::to_string(made);
  }
  calls.push_back(name + line);
  return 0;
}

SoundResult FakeDirectSound::CreateDevice(SoundHandle* device) {
  // Later calls look the handle up as a live Kind::Device, so a default Object has to be just
  // that.
  return Answer("CreateDevice", "", Make(Object{}), device);
}

SoundResult FakeDirectSound::Initialize(SoundHandle device) {
  std::string line = " " + std::to_string(device);
  // The handle is checked before Answer, so a bad one is reported as such even when a failure is
  // injected for this method. The comma expression records the line first and then yields the code
  // to return.
  if (!Get(device, Kind::Device)) return calls.push_back("Initialize" + line + " -> error bad handle"), kFakeInvalidParam;
  return Answer("Initialize", line);
}

SoundResult FakeDirectSound::SetCooperativeLevel(SoundHandle device, uintptr_t window, uint32_t level) {
  return Answer("SetCooperativeLevel",
                " " + std::to_string(device) + " " + std::to_string(window) + " " + std::to_string(level));
}

SoundResult FakeDirectSound::CreateSoundBuffer(SoundHandle device, const SoundBufferDesc& desc, SoundHandle* buffer) {
  std::string line = " " + std::to_string(device) + " flags=0x" + Hex(desc.flags) +
                     " bytes=" + std::to_string(desc.bufferBytes) + " format=" + std::to_string(desc.formatBytes);
  if (!Get(device, Kind::Device)) {
    *buffer = 0;
    calls.push_back("CreateSoundBuffer" + line + " -> error bad handle");
    return kFakeInvalidParam;
  }
  Object object;
  object.kind = Kind::Buffer;
  object.flags = desc.flags;
  // The format is copied byte for byte, so the object does not depend on the caller's structure
  // after the call.
  if (desc.format) object.format.assign(reinterpret_cast<const char*>(desc.format), desc.formatBytes);
  // Zero-filled and held by shared pointer, which lets duplicates use the same memory.
  object.samples = std::make_shared<std::string>(desc.bufferBytes, '\0');
  return Answer("CreateSoundBuffer", line, Make(object), buffer);
}

SoundResult FakeDirectSound::DuplicateSoundBuffer(SoundHandle device, SoundHandle original, SoundHandle* duplicate) {
  std::string line = " " + std::to_string(device) + " " + std::to_string(original);
  Object* source = Get(original, Kind::Buffer);
  if (!source || !Get(device, Kind::Device)) {
    *duplicate = 0;
    calls.push_back("DuplicateSoundBuffer" + line + " -> error " + Hex(kFakeInvalidParam));
    return kFakeInvalidParam;
  }
  // Copying the object copies the pointer to the samples, not the samples: data written through
  // either buffer is seen in both. Flags, format and frequency carry over, while the reference
  // count, position and play count start afresh.
  Object copy = *source;
  copy.refs = 1;
  copy.position = 0;
  copy.plays = 0;
  return Answer("DuplicateSoundBuffer", line, Make(copy), duplicate);
}

SoundResult FakeDirectSound::QueryBuffer8(SoundHandle buffer, SoundHandle* buffer8) {
  std::string line = " " + std::to_string(buffer);
  Object* object = Get(buffer, Kind::Buffer);
  if (!object) {
    *buffer8 = 0;
    calls.push_back("QueryBuffer8" + line + " -> error " + Hex(kFakeInvalidParam));
    return kFakeInvalidParam;
  }
  SoundResult rc = Answer("QueryBuffer8", line, buffer, buffer8, false);
  // Counted only on success, so a caller that got an error owes no extra Release. After success
  // both handles are the same number, and the buffer lives until each reference is released.
  if (rc == 0) object->refs++;  // COM: the same object, one more reference
  return rc;
}

SoundResult FakeDirectSound::QueryListener(SoundHandle primary, SoundHandle* listener) {
  std::string line = " " + std::to_string(primary);
  Object* object = Get(primary, Kind::Buffer);
  // Only a buffer created with the 3D control flag has a listener; any other handle is answered as
  // lacking the interface.
  if (!object || !(object->flags & kBufferCtrl3D)) {
    *listener = 0;
    calls.push_back("QueryListener" + line + " -> error " + Hex(0x80004002));  // E_NOINTERFACE
    return 0x80004002;
  }
  Object made;
  made.kind = Kind::Listener;
  return Answer("QueryListener", line, Make(made), listener);
}

uint32_t FakeDirectSound::AddRef(SoundHandle handle) {
  auto it = objects_.find(handle);
  uint32_t refs = 0;
  // A released object is not revived: its count stays 0, and 0 is returned.
  if (it != objects_.end() && it->second.refs > 0) refs = ++it->second.refs;
  calls.push_back("AddRef " + std::to_string(handle) + " -> " + std::to_string(refs));
  return refs;
}

uint32_t FakeDirectSound::Release(SoundHandle handle) {
  auto it = objects_.find(handle);
  uint32_t refs = 0;
  if (it == objects_.end() || it->second.refs == 0)
    badReleases++;
  else
    refs = --it->second.refs;
  // An injected failure is answered in place of the count; the reference goes all the same.
  auto failure = failures.find("Release");
  if (failure != failures.end() && failure->second != 0) {
    calls.push_back("Release " + std::to_string(handle) + " -> error " + Hex(failure->second));
    return failure->second;
  }
  calls.push_back("Release " + std::to_string(handle) + " -> " + std::to_string(refs));
  return refs;
}

SoundResult FakeDirectSound::Lock(SoundHandle buffer, uint32_t offset, uint32_t bytes, SoundLockPart* first,
                                  SoundLockPart* second, uint32_t flags) {
  std::string line = " " + std::to_string(buffer) + " " + std::to_string(offset) + " " + std::to_string(bytes) + " " +
                     std::to_string(flags);
  *first = SoundLockPart{};
  *second = SoundLockPart{};
  Object* object = Get(buffer, Kind::Buffer);
  // The sum is taken in 64 bits because offset 0xFFFFFFFF plus 2 bytes would wrap to 1 in 32 bits
  // and pass. The range must end within the buffer; it does not wrap round to the start.
  if (!object || uint64_t(offset) + bytes > object->samples->size()) {
    calls.push_back("Lock" + line + " -> error " + Hex(kFakeInvalidParam));
    return kFakeInvalidParam;
  }
  SoundResult rc = Answer("Lock", line);
  if (rc != 0) return rc;
  uint8_t* base = reinterpret_cast<uint8_t*>(&(*object->samples)[0]) + offset;
  // Lets a test force a lock in two parts: with lockSplit 100, a lock of 300 bytes gives parts of
  // 100 and 200, adjacent in memory. A lockSplit of 0, or one not below bytes, gives a single part
  // and leaves the second empty.
  uint32_t split = (lockSplit > 0 && lockSplit < bytes) ? lockSplit : bytes;
  *first = SoundLockPart{base, split};
  if (split < bytes) *second = SoundLockPart{base + split, bytes - split};
  return 0;
}

SoundResult FakeDirectSound::Unlock(SoundHandle buffer, const SoundLockPart& first, const SoundLockPart& second) {
  // Nothing is copied back here: the parts handed out by Lock point straight into the samples, so
  // writes have already landed.
  return Answer("Unlock", " " + std::to_string(buffer) + " " + std::to_string(first.bytes) + " " +
                              std::to_string(second.bytes));
}

SoundResult FakeDirectSound::SetFrequency(SoundHandle buffer, uint32_t samplesPerSecond) {
  SoundResult rc = Answer("SetFrequency", " " + std::to_string(buffer) + " " + std::to_string(samplesPerSecond));
  // The new value is kept only if the call succeeded on a live buffer; after an injected failure
  // the old one stays. The setters below follow the same pattern.
  if (Object* object = Get(buffer, Kind::Buffer); object && rc == 0) object->frequency = samplesPerSecond;
  return rc;
}

SoundResult FakeDirectSound::SetCurrentPosition(SoundHandle buffer, uint32_t position) {
  SoundResult rc = Answer("SetCurrentPosition", " " + std::to_string(buffer) + " " + std::to_string(position));
  if (Object* object = Get(buffer, Kind::Buffer); object && rc == 0) object->position = position;
  return rc;
}

SoundResult FakeDirectSound::Play(SoundHandle buffer, uint32_t reserved, uint32_t priority, uint32_t flags) {
  SoundResult rc = Answer("Play", " " + std::to_string(buffer) + " " + std::to_string(reserved) + " " +
                                      std::to_string(priority) + " " + std::to_string(flags));
  if (Object* object = Get(buffer, Kind::Buffer); object && rc == 0) object->plays++;
  return rc;
}

SoundResult FakeDirectSound::SetListenerParameters(SoundHandle listener, const SoundListenerParams& params,
                                                   uint32_t apply) {
  SoundResult rc = Answer("SetListenerParameters", " " + std::to_string(listener) + " " + std::to_string(apply));
  if (Object* object = Get(listener, Kind::Listener); object && rc == 0) object->listener = params;
  return rc;
}

FakeDirectSound& FakeSound() {
  static FakeDirectSound fake;
  return fake;
}

// Assigns over the single instance, so references to it stay valid, while its recorded calls,
// objects and injected failures are replaced by those of a new one.
void ResetFakeSound() { FakeSound() = FakeDirectSound(); }

}  // namespace headless

DirectSoundApi& SystemDirectSound() { return headless::FakeSound(); }

namespace {
// One flag per thread, as COM apartments are entered by each thread for itself.
thread_local bool comApartmentStarted = false;
}  // namespace

void InitializeComApartment() {
  // A flag, not a count: repeated calls record one line, and a single UninitializeComApartment
  // ends them all.
  if (comApartmentStarted) return;
  headless::Recorded().calls.push_back(u"CoInitializeEx COINIT_APARTMENTTHREADED");
  comApartmentStarted = true;
}

void UninitializeComApartment() {
  // Without a start on this thread nothing is recorded, which keeps the two recorded lines paired.
  if (!comApartmentStarted) return;
  headless::Recorded().calls.push_back(u"CoUninitialize");
  comApartmentStarted = false;
}

}  // namespace platform
