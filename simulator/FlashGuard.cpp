#include "FlashGuard.h"

#include <simavr/avr_flash.h>
#include <simavr/sim_regbit.h>

#include <cstdlib>
#include <cstring>

namespace {

// Every address that LPM and ELPM can form: Z with RAMPZ above it, or on a core without
// RAMPZ (where ELPM is not an instruction, but simavr runs it) with r0 above it.
constexpr size_t reachableAddresses = size_t(1) << 24;

// The flash in a buffer that holds every address LPM and ELPM can read, so that a firmware
// that reads beyond its flash reads zeros. Untouched, the room costs no memory.
void coverEveryFlashAddress(avr_t *avr)
{
    auto *flash = static_cast<uint8_t *>(std::calloc(reachableAddresses, 1));
    if (!flash)
        return;
    // simavr keeps a marker opcode in the bytes just past the end.
    std::memcpy(flash, avr->flash, avr->flashend + 4);
    std::free(avr->flash);
    avr->flash = flash;
}

avr_flash_t *selfProgramming(avr_t *avr)
{
    for (avr_io_t *io = avr->io_port; io; io = io->next) {
        if (io->kind && std::strcmp(io->kind, "flash") == 0)
            return reinterpret_cast<avr_flash_t *>(io);
    }
    return nullptr;
}

// Stops the firmware as crashed, with the reason where simavr logs its own.
void crash(avr_t *avr, const char *what, uint32_t address)
{
    AVR_LOG(avr,
            LOG_WARNING,
            "FLASH: %s %06x, beyond the end of the flash (%06x)\n",
            what,
            address,
            avr->flashend);
    avr->state = cpu_Crashed;
}

uint32_t zPointer(const avr_t *avr)
{
    const uint32_t z = avr->data[R_ZL] | avr->data[R_ZH] << 8;
    return avr->rampz ? z | uint32_t(avr->data[avr->rampz]) << 16 : z;
}

} // namespace

FlashGuard::FlashGuard(avr_t *avr)
    : m_avr(avr)
    , m_module{avr_io_t(), this}
    , m_flash(selfProgramming(avr))
{
    coverEveryFlashAddress(avr);
    m_module.io.kind = "flash guard";
    m_module.io.ioctl = &FlashGuard::beforeIoctl;
    // simavr asks the io modules registered last first.
    avr_register_io(avr, &m_module.io);
    if (avr->rampz)
        avr_register_io_write(avr, avr->rampz, &FlashGuard::rampzWritten, this);
}

int FlashGuard::beforeIoctl(avr_io_t *io, uint32_t control, void *)
{
    const FlashGuard &guard = *reinterpret_cast<Module *>(io)->guard;
    if (control != AVR_IOCTL_FLASH_SPM || guard.spmStaysInFlash())
        return -1;
    crash(guard.m_avr, "SPM erases or writes a page at", zPointer(guard.m_avr));
    // Answered: simavr's own module is not asked.
    return 0;
}

void FlashGuard::rampzWritten(avr_t *avr, avr_io_addr_t address, uint8_t value, void *)
{
    avr->data[address] = value;
    if (uint32_t(value) << 16 > avr->flashend)
        crash(avr, "RAMPZ points at", uint32_t(value) << 16);
}

// Filling the page buffer and setting lock bits touch no flash; erasing and writing a page
// do, simavr's erase from Z on and its write from Z's page on.
bool FlashGuard::spmStaysInFlash() const
{
    if (!m_flash || !avr_regbit_get(m_avr, m_flash->selfprgen))
        return true;
    const bool erase = avr_regbit_get(m_avr, m_flash->pgers);
    if (!erase && !avr_regbit_get(m_avr, m_flash->pgwrt))
        return true;
    const uint32_t page = m_flash->spm_pagesize;
    const uint32_t z = zPointer(m_avr);
    const uint64_t start = erase ? z & ~1u : z & ~(page - 1);
    return start + page <= uint64_t(m_avr->flashend) + 1;
}
