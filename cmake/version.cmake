# Writes the version source: the project() version, and the git revision when SOURCE_DIR is a git
# checkout (marked "modified" when tracked files differ from it). Run at every build, so that a
# new commit shows without a new configure; the file is only rewritten when its text changes.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DTEMPLATE=... -DOUTPUT=... -P version.cmake
set(PP_VERSION_TEXT "${VERSION}")
find_program(GIT git)
if(GIT AND EXISTS "${SOURCE_DIR}/.git")
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
    OUTPUT_VARIABLE revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND revision)
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
      OUTPUT_VARIABLE changes ERROR_QUIET)
    if(changes)
      set(revision "${revision}, modified")
    endif()
    set(PP_VERSION_TEXT "${VERSION} (git ${revision})")
  endif()
endif()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
