/*
 * Each call is checked against the current plan first and reaches the inner folder only if no
 * fault stops it. Files opened or created here come back wrapped in a File, which applies the
 * write faults to later writes. All of them share the folder's one plan, so free space runs down
 * across files and a new plan also reaches files already open.
 */
#include "platform/faulty_folder.h"

#include <algorithm>

#include "platform/dos_files.h"

namespace pp::platform {
namespace {

bool Listed(const std::vector<std::string>& names, std::string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [name](const std::string& listed) { return SameName(listed, name); });
}

}  // namespace

// Holds the plan by reference, so it must not outlive its FaultyFolder. Whether writes are halved
// is settled when the file is wrapped; read_only and free_bytes are looked up at every write.
class FaultyFolder::File : public FolderFile {
 public:
  File(std::unique_ptr<FolderFile> inner, FaultPlan& plan, bool half_write)
      : inner_(std::move(inner)), plan_(plan), half_write_(half_write) {}

  std::optional<std::size_t> Read(std::span<std::uint8_t> destination) override {
    return inner_->Read(destination);
  }
  std::optional<std::size_t> Write(std::span<const std::uint8_t> source) override {
    if (plan_.read_only) return std::nullopt;
    // Halving comes before the free-space limit: with 30 bytes free, a 100-byte write is halved to
    // 50, then cut to 30. A halved 1-byte write asks for 0.
    std::size_t wanted = source.size();
    if (half_write_) wanted /= 2;
    if (plan_.free_bytes) {
      wanted = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, *plan_.free_bytes));
    }
    const std::optional<std::size_t> count = inner_->Write(source.first(wanted));
    // Only what the inner file took is charged, so a failed write uses no space.
    if (count && plan_.free_bytes) *plan_.free_bytes -= *count;
    return count;
  }
  bool Close() override { return inner_->Close(); }

 private:
  std::unique_ptr<FolderFile> inner_;
  FaultPlan& plan_;
  bool half_write_;
};

std::unique_ptr<FolderFile> FaultyFolder::Wrap(std::unique_ptr<FolderFile> file,
                                               std::string_view name) {
  if (file == nullptr) return nullptr;
  return std::make_unique<File>(std::move(file), plan_, Listed(plan_.half_write, name));
}

FolderOpen FaultyFolder::Open(std::string_view name, bool update) {
  if (Listed(plan_.fail_open, name) || (update && plan_.read_only)) {
    return {.file = nullptr, .error = FolderError::kDenied};
  }
  FolderOpen opened = inner_->Open(name, update);
  opened.file = Wrap(std::move(opened.file), name);
  return opened;
}

std::unique_ptr<FolderFile> FaultyFolder::Create(std::string_view name) {
  if (plan_.read_only || Listed(plan_.fail_create, name)) return nullptr;
  return Wrap(inner_->Create(name), name);
}

bool FaultyFolder::Rename(std::string_view from, std::string_view to) {
  if (plan_.read_only || Listed(plan_.fail_rename, from) || Listed(plan_.fail_rename, to)) {
    return false;
  }
  return inner_->Rename(from, to);
}

bool FaultyFolder::Remove(std::string_view name) {
  return !plan_.read_only && inner_->Remove(name);
}

FaultyFolder& InjectFaults(DosFiles& files) {
  if (auto* faulty = dynamic_cast<FaultyFolder*>(files.save_folder())) return *faulty;
  auto faulty = std::make_unique<FaultyFolder>(files.TakeSaveFolder());
  // Taken before the move; the object stays at its heap address, so the reference holds while
  // `files` keeps the folder.
  FaultyFolder& injected = *faulty;
  files.SetSaveFolder(std::move(faulty));
  return injected;
}

}  // namespace pp::platform
