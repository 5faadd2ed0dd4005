// A local attacker for a program's temporary folder: until STOP exists in SHARED (a folder all
// users write to, like /tmp), it plants a folder named PREFIX-PID, with a link in it at each
// NAME, for the process ids about to be given out, and keeps trying to plant a link at each NAME
// in every folder of SHARED (its own, should they be emptied, and any other). The links lead to
// VICTIM. Built and run as another
// user by scripts/ci-file-faults.sh.
//   link_racer SHARED PREFIX VICTIM NAME...
#define _GNU_SOURCE
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static long LastPid(void) {
  FILE* f = fopen("/proc/sys/kernel/ns_last_pid", "r");
  long pid = 0;
  if (f != NULL) {
    if (fscanf(f, "%ld", &pid) != 1) pid = 0;
    fclose(f);
  }
  return pid;
}

static void PlantLinks(const char* folder, const char* victim, char** names, int count) {
  char link[4096];
  char target[4096];
  for (int i = 0; i < count; ++i) {
    snprintf(link, sizeof link, "%s/%s", folder, names[i]);
    snprintf(target, sizeof target, "%s/%s", victim, names[i]);
    (void)symlink(target, link);
  }
}

int main(int argc, char** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: link_racer SHARED PREFIX VICTIM NAME...\n");
    return 2;
  }
  const char* shared = argv[1];
  const char* prefix = argv[2];
  const char* victim = argv[3];
  char** names = argv + 4;
  const int count = argc - 4;
  char path[4096];
  snprintf(path, sizeof path, "%s/stop", shared);
  while (access(path, F_OK) != 0) {
    const long last = LastPid();
    for (long pid = last + 1; pid <= last + 64; ++pid) {
      char folder[4096];
      snprintf(folder, sizeof folder, "%s/%s-%ld", shared, prefix, pid);
      if (mkdir(folder, 0777) == 0) {
        chmod(folder, 0777);
        PlantLinks(folder, victim, names, count);
      }
    }
    DIR* dir = opendir(shared);
    if (dir == NULL) continue;
    for (struct dirent* e; (e = readdir(dir)) != NULL;) {
      if (e->d_name[0] == '.') continue;
      char folder[4096];
      struct stat st;
      snprintf(folder, sizeof folder, "%s/%s", shared, e->d_name);
      if (lstat(folder, &st) == 0 && S_ISDIR(st.st_mode)) {
        PlantLinks(folder, victim, names, count);
      }
    }
    closedir(dir);
  }
  return 0;
}
