#include "headless/runner.h"

#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "command_line/printable.h"
#include "durable/output_file.h"
#include "host/host.h"
#include "host/run_to_exit.h"
#include "host/speaker_synth.h"
#include "host/wav_writer.h"
#include "words/translate.h"

namespace pp::headless {
namespace {

// The recording runs on a little past the end, so a tone still sounding fades out.
constexpr platform::Cycles kRecordingTail = platform::MillisecondsToCycles(10);

// Clears the machine's host when the run ends, however it ends.
struct HostBinding {
  platform::Machine& machine;
  explicit HostBinding(platform::Machine& m, platform::HostHooks* hooks) : machine(m) {
    machine.SetHost(hooks);
  }
  ~HostBinding() { machine.SetHost(nullptr); }
  HostBinding(const HostBinding&) = delete;
  HostBinding& operator=(const HostBinding&) = delete;
};

bool WriteRecording(platform::Machine& machine, const ScriptHost& host, durable::OutputFile& file,
                    const std::filesystem::path& path, std::ostream& log) {
  std::vector<platform::SpeakerEvent> events = host.sound();
  const std::vector<platform::SpeakerEvent> rest = machine.pit.TakeSpeakerEvents();
  events.insert(events.end(), rest.begin(), rest.end());
  const platform::Cycles end = machine.clock.Now();
  events.push_back({end, 0.0});
  const std::vector<std::int16_t> samples = host::SynthesizeSpeaker(events, end + kRecordingTail);
  std::string error;
  if (!file.Write(host::EncodeWav(samples, host::kSampleRateHz)) || !file.Finish(&error)) {
    log << "panelplay: " << Tr("recording not written: {1}: {2}", {Printable(path.string()), error})
        << "\n";
    return false;
  }
  return true;
}

}  // namespace

int RunHeadless(platform::Machine& machine, const HeadlessOptions& options,
                const HeadlessProgram& program, std::ostream& log) {
  ScriptHost::Settings settings;
  settings.snapshots_dir = options.snapshots_dir;
  settings.idle_limit = options.idle_limit;
  settings.zones = options.zones;
  settings.record_sound = !options.record_audio.empty();
  settings.transcript = options.transcript;
  settings.expectations = options.expectations;
  settings.script_name = options.script_name;
  // The recording's file is opened before the run, so that a name it cannot be written to (a
  // FIFO nobody reads, a folder) is said at once rather than after the whole run.
  std::unique_ptr<durable::OutputFile> recording;
  if (settings.record_sound) {
    std::string error;
    recording = durable::OutputFile::Open(options.record_audio, &error);
    if (recording == nullptr) {
      log << "panelplay: "
          << Tr("cannot write the recording {1}: {2}",
                {Printable(options.record_audio.string()), error})
          << "\n";
      return kStatusRunnerFailure;
    }
  }
  ScriptHost host(options.script, options.stream, settings, log);
  host::HostDriver driver(host);
  int status = 0;
  {
    HostBinding binding(machine, &driver);
    status = host::RunToExit([&] { return program(machine); });
  }
  if (recording != nullptr &&
      !WriteRecording(machine, host, *recording, options.record_audio, log)) {
    return kStatusRunnerFailure;
  }
  return status;
}

bool LoadInputScript(const std::string& path, std::vector<ScriptStep>* steps, std::string* error) {
  std::shared_ptr<ScriptStream> stream;
  if (!OpenInputScript(path, &stream, error)) return false;
  // Cleared only once the script has opened, so a failed open leaves the caller's steps as they
  // were.
  steps->clear();
  std::vector<ScriptStep> token_steps;
  while (stream->Next(&token_steps)) {
    steps->insert(steps->end(), token_steps.begin(), token_steps.end());
  }
  return true;
}

void KeepHeapForTheRun() {
#if defined(__GLIBC__)
  // The heap is trimmed only past 64 MB of free space at its top, and grows 4 MB at a time.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_TOP_PAD, 4 << 20);
#endif
}

}  // namespace pp::headless
