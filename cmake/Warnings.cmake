# One warning policy for our own targets; third-party headers come in as SYSTEM so they never trip it.
add_library(fw_warnings INTERFACE)
target_compile_options(fw_warnings INTERFACE -Wall -Wextra -Wpedantic)
if(FW_WERROR)
  target_compile_options(fw_warnings INTERFACE -Werror)
endif()
