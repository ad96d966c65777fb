! The module's helpers and the C interface's statuses and getters as a
! Fortran program sees them. Prints "fortran check: ok" when all hold.
program fortran_check
    use, intrinsic :: iso_c_binding
    use torvelan
    implicit none
    character(kind=c_char) :: error(256)
    type(c_ptr) :: calc, swarm, r
    type(torvelan_point) :: used
    integer(c_int) :: status
    integer(c_size_t) :: cells, got
    real(c_double), allocatable :: energy(:), eedf(:)
    integer :: failures = 0

    calc = torvelan_open_file('/nonexistent/CS.dat', error)
    call check(.not. c_associated(calc), 'a missing file fails')
    call check(index(torvelan_message(error), "cannot open '/nonexistent/CS.dat'") == 1, 'naming the file')

    calc = torvelan_open(c_null_ptr, error, size(error, kind=c_size_t))
    call check(c_associated(calc) .and. torvelan_message(error) == '', 'the shipped set opens')
    call check(torvelan_text(torvelan_version()) /= '', 'a version')

    ! The point's columns as the library defines them, and its defaults.
    call torvelan_point_defaults(used)
    call check(torvelan_text(torvelan_point_column_name(2_c_size_t)) == 'P_Pa' .and. &
               torvelan_text(torvelan_point_column_unit(2_c_size_t)) == 'Pa', 'the pressure column')
    call check(used%pressure_pa == torvelan_point_column_default(2_c_size_t) .and. used%tgas_k == 300d0 .and. &
               used%x(1) == 0.79d0 .and. used%en_td /= used%en_td, 'the defaults')

    ! Fractions that add up to 0.5: computed after the repair, which says so.
    status = torvelan_compute_result(calc, torvelan_point(100d0, 300d0, 101325d0, [0.4d0, 0.1d0, 0d0, 0d0, 0d0]), &
                                     r, error, size(error, kind=c_size_t))
    call check(status == TORVELAN_REPAIRED, 'repaired')
    call check(torvelan_result_warning_count(r) > 0, 'with warnings')
    call check(len(torvelan_text(torvelan_result_warning(r, 0_c_size_t))) > 0, 'a warning text')
    call torvelan_result_point(r, used)
    call check(abs(sum(used%x) - 1d0) < 1d-12, 'fractions renormalised')
    call check(torvelan_text(torvelan_result_rate_signature(r, 0_c_size_t)) /= '', 'a first rate')
    call check(torvelan_result_rate_index(r, torvelan_c_text('O2 -> O^-+O')) >= 0, 'a rate by signature')
    cells = torvelan_result_eedf_size(r)
    allocate(energy(cells), eedf(cells))
    got = torvelan_result_eedf(r, energy, eedf, cells)
    call check(got == 500 .and. all(eedf >= 0) .and. all(energy(2:) > energy(:cells - 1)), 'the EEDF')
    call torvelan_result_free(r)

    status = torvelan_compute_result(calc, torvelan_point(-1d0, 300d0, 101325d0, [1d0, 0d0, 0d0, 0d0, 0d0]), &
                                     r, error, size(error, kind=c_size_t))
    call check(status == TORVELAN_BAD_INPUT .and. .not. c_associated(r), 'a negative field is bad input')
    call check(index(torvelan_message(error), 'Invalid input: Reduced electric field') == 1, 'saying so')

    swarm = torvelan_with_option(calc, 'physics', 'swarm', error)
    call check(c_associated(swarm), 'swarm physics')
    status = torvelan_compute_result(swarm, torvelan_point(100d0, 300d0, 101325d0, [0.79d0, 0.21d0, 0d0, 0d0, 0d0]), &
                                     r, error, size(error, kind=c_size_t))
    call check(status == TORVELAN_OK .and. torvelan_result_drift_velocity_m_s(r) > 0, 'computes with it')
    call torvelan_result_free(r)
    call torvelan_close(swarm)
    call check(.not. c_associated(torvelan_with_option(calc, 'grid', 'hexagonal', error)), 'an unknown grid fails')
    call check(index(torvelan_message(error), "option 'grid': unknown grid 'hexagonal'") == 1, 'naming it')
    call torvelan_close(calc)

    if (failures > 0) error stop 'fortran check: failed'
    print '(a)', 'fortran check: ok'

contains

    subroutine check(condition, what)
        logical, intent(in) :: condition
        character(len=*), intent(in) :: what
        if (.not. condition) then
            print '(2a)', 'FAILED: ', what
            failures = failures + 1
        end if
    end subroutine check

end program fortran_check
