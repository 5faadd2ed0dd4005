// An LD_PRELOAD shim that makes the kernel fail one file call in one folder, as a failing disk
// would: PP_FAULT_CALL names the call (write, fsync, close or rename, which takes renameat2 with
// it; fsync-folder fails the flush of the folder itself only), PP_FAULT_ERRNO the error (EIO or
// ENOSPC) and PP_FAULT_DIR the folder whose files it fails; PP_FAULT_MATCH, when set, fails only
// the files whose path holds it. PP_FAULT_CALL=rename-kill instead lets a rename to a name ending
// in PP_FAULT_SUFFIX happen and then kills the process, as a power cut between a save's two renames
// would. Built and used by scripts/ci-file-faults.sh.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int Armed(const char* call) {
  const char* wanted = getenv("PP_FAULT_CALL");
  return wanted != NULL && strcmp(wanted, call) == 0 && getenv("PP_FAULT_DIR") != NULL;
}

static int Fault(void) {
  const char* name = getenv("PP_FAULT_ERRNO");
  errno = (name != NULL && strcmp(name, "ENOSPC") == 0) ? ENOSPC : EIO;
  return -1;
}

// Whether the path lies in the folder (the folder itself included), and holds PP_FAULT_MATCH.
static int InFolder(const char* path) {
  const char* dir = getenv("PP_FAULT_DIR");
  const char* match = getenv("PP_FAULT_MATCH");
  const size_t n = strlen(dir);
  return strncmp(path, dir, n) == 0 && (path[n] == '\0' || path[n] == '/') &&
         (match == NULL || strstr(path, match) != NULL);
}

static int IsFolder(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

static int FdInFolder(int fd) {
  char link[64];
  char path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t got = readlink(link, path, sizeof path - 1);
  if (got < 0) return 0;
  path[got] = '\0';
  return InFolder(path);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  static ssize_t (*real)(int, const void*, size_t);
  if (real == NULL) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  if (Armed("write") && FdInFolder(fd)) return Fault();
  return real(fd, buffer, count);
}

int fsync(int fd) {
  static int (*real)(int);
  if (real == NULL) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  if (Armed("fsync") && FdInFolder(fd)) return Fault();
  if (Armed("fsync-folder") && IsFolder(fd) && FdInFolder(fd)) return Fault();
  return real(fd);
}

// The descriptor is closed all the same, as Linux does when close fails.
int close(int fd) {
  static int (*real)(int);
  if (real == NULL) real = (int (*)(int))dlsym(RTLD_NEXT, "close");
  const int failing = Armed("close") && FdInFolder(fd);
  const int result = real(fd);
  return failing ? Fault() : result;
}

static int EndsWith(const char* s, const char* tail) {
  const size_t n = strlen(s);
  const size_t m = strlen(tail);
  return n >= m && strcmp(s + n - m, tail) == 0;
}

int rename(const char* from, const char* to) {
  static int (*real)(const char*, const char*);
  if (real == NULL) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
  if (Armed("rename") && InFolder(to)) return Fault();
  const int result = real(from, to);
  const char* suffix = getenv("PP_FAULT_SUFFIX");
  if (Armed("rename-kill") && suffix != NULL && InFolder(to) && EndsWith(to, suffix)) {
    raise(SIGKILL);
  }
  return result;
}

// The rename that never replaces a name (the kit's folders, files written beside a link) fails
// and kills as rename does.
int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags) {
  static int (*real)(int, const char*, int, const char*, unsigned int);
  if (real == NULL) {
    real = (int (*)(int, const char*, int, const char*, unsigned int))dlsym(RTLD_NEXT, "renameat2");
  }
  if (Armed("rename") && InFolder(to)) return Fault();
  const int result = real(from_dir, from, to_dir, to, flags);
  const char* suffix = getenv("PP_FAULT_SUFFIX");
  if (Armed("rename-kill") && suffix != NULL && InFolder(to) && EndsWith(to, suffix)) {
    raise(SIGKILL);
  }
  return result;
}
