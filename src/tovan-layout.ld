/* SPDX-License-Identifier: GPL-3.0-or-later */
/* Where the code that `tovan --print` does not run goes: at the end of the code, away from
   the code it runs. The kernel maps a program's pages 64 KiB around each page it reads, so code
   a run never executes costs memory wherever it lies near code the run does; set apart, a run
   maps about 90 KiB less. Only the files' own functions move (no section groups): template
   code they share with the rest stays among it, wherever the linker keeps its copy. A name here
   that no longer matches moves nothing and costs that memory, nothing else. Added to ld's own
   script (INSERT). */
SECTIONS
{
  .text.cold :
  {
    /* The other commands: --import, --export-ics, starting the window. */
    INPUT_SECTION_FLAGS (!SHF_GROUP) *ImportExport.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *VCardReader.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *ICalendarWriter.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *InstanceLock.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *InstallLayout.cpp.o(.text .text.*)
    /* The address books' birthdays, read only when some are set up. */
    INPUT_SECTION_FLAGS (!SHF_GROUP) *AddressBookCache.cpp.o(.text .text.*)
    INPUT_SECTION_FLAGS (!SHF_GROUP) *MergeBirthdays.cpp.o(.text .text.*)
    /* The C++ runtime but for memory and one-time set-up, and the unwinder: exceptions are
       thrown only for errors. */
    INPUT_SECTION_FLAGS (!SHF_GROUP)
    EXCLUDE_FILE (*libstdc++.a:new_op.o *libstdc++.a:new_opnt.o *libstdc++.a:del_op.o
                  *libstdc++.a:del_ops.o *libstdc++.a:guard.o *libstdc++.a:hash_bytes.o
                  *libstdc++.a:hashtable_c++0x.o *libstdc++.a:eh_alloc.o) *libstdc++.a:*(.text .text.*)
    *libgcc_eh.a:*(.text .text.*)
  }
}
INSERT AFTER .fini;
