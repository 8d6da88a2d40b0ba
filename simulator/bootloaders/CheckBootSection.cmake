# Fails the build when the code of a bootloader reaches past the end of its boot section:
# cmake -DAVR_SIZE=avr-size -DELF=file.elf -DSTART=0x7e00 -DLIMIT=0x7ffe -P CheckBootSection.cmake
execute_process(COMMAND ${AVR_SIZE} -A ${ELF} OUTPUT_VARIABLE sections RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "${AVR_SIZE} cannot read ${ELF}")
endif()
string(REGEX MATCH "\n\\.text[ \t]+([0-9]+)" text "${sections}")
if(NOT text)
    message(FATAL_ERROR "${ELF} has no code")
endif()
math(EXPR room "${LIMIT} - ${START}")
if(CMAKE_MATCH_1 GREATER room)
    message(FATAL_ERROR "${ELF}: ${CMAKE_MATCH_1} bytes of code, the boot section holds ${room}")
endif()
