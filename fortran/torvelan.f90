! The calculator from Fortran: the C interface of libtorvelan (torvelan.h)
! declared through iso_c_binding, and a few helpers that turn Fortran
! strings into C strings and back. Compile this file with your program and
! link libtorvelan (CMake: torvelan::torvelan and ${torvelan_FORTRAN_MODULE}).
!
! Texts going in must end in c_null_char (torvelan_c_text does it); texts
! coming out are C pointers (torvelan_text makes them Fortran strings), and
! a message buffer filled by the library is cut at its NUL by
! torvelan_message.
module torvelan
    use, intrinsic :: iso_c_binding, only: c_char, c_double, c_int, c_long, c_null_char, c_null_ptr, c_ptr, &
                                           c_size_t, c_associated, c_f_pointer, c_loc
    implicit none
    private

    public :: torvelan_point, torvelan_result
    public :: TORVELAN_OK, TORVELAN_REPAIRED, TORVELAN_BAD_INPUT, TORVELAN_NOT_CONVERGED, TORVELAN_FAILED
    public :: torvelan_open, torvelan_compute, torvelan_close, torvelan_version, torvelan_with_options
    public :: torvelan_point_column_name, torvelan_point_column_unit, torvelan_point_column_default
    public :: torvelan_point_defaults
    public :: torvelan_compute_result, torvelan_result_free, torvelan_result_point
    public :: torvelan_result_warning_count, torvelan_result_warning
    public :: torvelan_result_coefficient, torvelan_channel_name, torvelan_result_iterations, torvelan_result_error
    public :: torvelan_result_mean_energy_eV, torvelan_result_mobility_N, torvelan_result_diffusion_N
    public :: torvelan_result_townsend_alpha_N, torvelan_result_attachment_eta_N, torvelan_result_drift_velocity_m_s
    public :: torvelan_result_characteristic_energy_eV, torvelan_result_effective_ionisation_N
    public :: torvelan_result_three_body_attachment_N
    public :: torvelan_result_power_field, torvelan_result_power_elastic, torvelan_result_power_inelastic
    public :: torvelan_result_power_attachment, torvelan_result_power_growth, torvelan_result_power_balance_residual
    public :: torvelan_result_rate_count, torvelan_result_rate_signature, torvelan_result_rate
    public :: torvelan_result_energy_loss, torvelan_result_rate_index, torvelan_result_rate_by_signature
    public :: torvelan_result_eedf_size, torvelan_result_eedf
    public :: torvelan_text, torvelan_c_text, torvelan_message, torvelan_with_option, torvelan_open_file

    ! torvelan_status
    integer(c_int), parameter :: TORVELAN_OK = 0, TORVELAN_REPAIRED = 1, TORVELAN_BAD_INPUT = 2, &
                                 TORVELAN_NOT_CONVERGED = 3, TORVELAN_FAILED = 4

    ! E/N in Td, gas temperature in K, pressure in Pa, mole fractions of N2, O2, NH3, H2, H2O.
    type, bind(C) :: torvelan_point
        real(c_double) :: en_td, tgas_k, pressure_pa
        real(c_double) :: x(5)
    end type torvelan_point

    ! The result of torvelan_compute (the first interface; newer outputs come
    ! from the getters of a result handle).
    type, bind(C) :: torvelan_result
        real(c_double) :: alpha(14)
        integer(c_int) :: iterations
        real(c_double) :: mean_energy_ev, mobility_n, diffusion_n, townsend_alpha_n, attachment_eta_n
    end type torvelan_result

    interface
        ! cs_path: a NUL-terminated path, or c_null_ptr for the shipped set.
        type(c_ptr) function torvelan_open(cs_path, error, error_size) bind(C, name="torvelan_open")
            import :: c_ptr, c_char, c_size_t
            type(c_ptr), value :: cs_path
            character(kind=c_char), intent(out) :: error(*)
            integer(c_size_t), value :: error_size
        end function torvelan_open

        integer(c_int) function torvelan_compute(calc, point, result, error, error_size) &
                bind(C, name="torvelan_compute")
            import :: c_ptr, c_int, c_char, c_size_t, torvelan_point, torvelan_result
            type(c_ptr), value :: calc
            type(torvelan_point), intent(in) :: point
            type(torvelan_result), intent(out) :: result
            character(kind=c_char), intent(out) :: error(*)
            integer(c_size_t), value :: error_size
        end function torvelan_compute

        subroutine torvelan_close(calc) bind(C, name="torvelan_close")
            import :: c_ptr
            type(c_ptr), value :: calc
        end subroutine torvelan_close

        type(c_ptr) function torvelan_version() bind(C, name="torvelan_version")
            import :: c_ptr
        end function torvelan_version

        ! names and values: arrays of count pointers to NUL-terminated texts.
        type(c_ptr) function torvelan_with_options(calc, count, names, values, error, error_size) &
                bind(C, name="torvelan_with_options")
            import :: c_ptr, c_char, c_size_t
            type(c_ptr), value :: calc
            integer(c_size_t), value :: count
            type(c_ptr), intent(in) :: names(*), values(*)
            character(kind=c_char), intent(out) :: error(*)
            integer(c_size_t), value :: error_size
        end function torvelan_with_options

        integer(c_int) function torvelan_compute_result(calc, point, result, error, error_size) &
                bind(C, name="torvelan_compute_result")
            import :: c_ptr, c_int, c_char, c_size_t, torvelan_point
            type(c_ptr), value :: calc
            type(torvelan_point), intent(in) :: point
            type(c_ptr), intent(out) :: result
            character(kind=c_char), intent(out) :: error(*)
            integer(c_size_t), value :: error_size
        end function torvelan_compute_result

        subroutine torvelan_result_free(result) bind(C, name="torvelan_result_free")
            import :: c_ptr
            type(c_ptr), value :: result
        end subroutine torvelan_result_free

        subroutine torvelan_result_point(result, point) bind(C, name="torvelan_result_point")
            import :: c_ptr, torvelan_point
            type(c_ptr), value :: result
            type(torvelan_point), intent(out) :: point
        end subroutine torvelan_result_point

        integer(c_size_t) function torvelan_result_warning_count(result) bind(C, name="torvelan_result_warning_count")
            import :: c_ptr, c_size_t
            type(c_ptr), value :: result
        end function torvelan_result_warning_count

        ! Indices count from 0, as in C.
        type(c_ptr) function torvelan_result_warning(result, index) bind(C, name="torvelan_result_warning")
            import :: c_ptr, c_size_t
            type(c_ptr), value :: result
            integer(c_size_t), value :: index
        end function torvelan_result_warning

        real(c_double) function torvelan_result_coefficient(result, index) bind(C, name="torvelan_result_coefficient")
            import :: c_ptr, c_size_t, c_double
            type(c_ptr), value :: result
            integer(c_size_t), value :: index
        end function torvelan_result_coefficient

        ! The eight numbers of a point (index 0 to 7): column name, unit and
        ! default; torvelan_point_defaults sets every one (E/N to NaN).
        type(c_ptr) function torvelan_point_column_name(index) bind(C, name="torvelan_point_column_name")
            import :: c_ptr, c_size_t
            integer(c_size_t), value :: index
        end function torvelan_point_column_name
        type(c_ptr) function torvelan_point_column_unit(index) bind(C, name="torvelan_point_column_unit")
            import :: c_ptr, c_size_t
            integer(c_size_t), value :: index
        end function torvelan_point_column_unit
        real(c_double) function torvelan_point_column_default(index) bind(C, name="torvelan_point_column_default")
            import :: c_double, c_size_t
            integer(c_size_t), value :: index
        end function torvelan_point_column_default
        subroutine torvelan_point_defaults(point) bind(C, name="torvelan_point_defaults")
            import :: torvelan_point
            type(torvelan_point), intent(out) :: point
        end subroutine torvelan_point_defaults

        type(c_ptr) function torvelan_channel_name(index) bind(C, name="torvelan_channel_name")
            import :: c_ptr, c_size_t
            integer(c_size_t), value :: index
        end function torvelan_channel_name

        integer(c_int) function torvelan_result_iterations(result) bind(C, name="torvelan_result_iterations")
            import :: c_ptr, c_int
            type(c_ptr), value :: result
        end function torvelan_result_iterations

        real(c_double) function torvelan_result_error(r) bind(C, name="torvelan_result_error")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_error
        real(c_double) function torvelan_result_mean_energy_eV(r) bind(C, name="torvelan_result_mean_energy_eV")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_mean_energy_eV
        real(c_double) function torvelan_result_mobility_N(r) bind(C, name="torvelan_result_mobility_N")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_mobility_N
        real(c_double) function torvelan_result_diffusion_N(r) bind(C, name="torvelan_result_diffusion_N")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_diffusion_N
        real(c_double) function torvelan_result_townsend_alpha_N(r) bind(C, name="torvelan_result_townsend_alpha_N")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_townsend_alpha_N
        real(c_double) function torvelan_result_attachment_eta_N(r) bind(C, name="torvelan_result_attachment_eta_N")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_attachment_eta_N
        real(c_double) function torvelan_result_drift_velocity_m_s(r) bind(C, name="torvelan_result_drift_velocity_m_s")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_drift_velocity_m_s
        real(c_double) function torvelan_result_characteristic_energy_eV(r) &
                bind(C, name="torvelan_result_characteristic_energy_eV")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_characteristic_energy_eV
        real(c_double) function torvelan_result_effective_ionisation_N(r) &
                bind(C, name="torvelan_result_effective_ionisation_N")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_effective_ionisation_N
        real(c_double) function torvelan_result_three_body_attachment_N(r) &
                bind(C, name="torvelan_result_three_body_attachment_N")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_three_body_attachment_N
        real(c_double) function torvelan_result_power_field(r) bind(C, name="torvelan_result_power_field")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_power_field
        real(c_double) function torvelan_result_power_elastic(r) bind(C, name="torvelan_result_power_elastic")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_power_elastic
        real(c_double) function torvelan_result_power_inelastic(r) bind(C, name="torvelan_result_power_inelastic")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_power_inelastic
        real(c_double) function torvelan_result_power_attachment(r) bind(C, name="torvelan_result_power_attachment")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_power_attachment
        real(c_double) function torvelan_result_power_growth(r) bind(C, name="torvelan_result_power_growth")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_power_growth
        real(c_double) function torvelan_result_power_balance_residual(r) &
                bind(C, name="torvelan_result_power_balance_residual")
            import :: c_ptr, c_double
            type(c_ptr), value :: r
        end function torvelan_result_power_balance_residual

        integer(c_size_t) function torvelan_result_rate_count(result) bind(C, name="torvelan_result_rate_count")
            import :: c_ptr, c_size_t
            type(c_ptr), value :: result
        end function torvelan_result_rate_count
        type(c_ptr) function torvelan_result_rate_signature(result, index) bind(C, name="torvelan_result_rate_signature")
            import :: c_ptr, c_size_t
            type(c_ptr), value :: result
            integer(c_size_t), value :: index
        end function torvelan_result_rate_signature
        real(c_double) function torvelan_result_rate(result, index) bind(C, name="torvelan_result_rate")
            import :: c_ptr, c_size_t, c_double
            type(c_ptr), value :: result
            integer(c_size_t), value :: index
        end function torvelan_result_rate
        real(c_double) function torvelan_result_energy_loss(result, index) bind(C, name="torvelan_result_energy_loss")
            import :: c_ptr, c_size_t, c_double
            type(c_ptr), value :: result
            integer(c_size_t), value :: index
        end function torvelan_result_energy_loss
        integer(c_long) function torvelan_result_rate_index(result, signature) bind(C, name="torvelan_result_rate_index")
            import :: c_ptr, c_char, c_long
            type(c_ptr), value :: result
            character(kind=c_char), intent(in) :: signature(*)
        end function torvelan_result_rate_index
        real(c_double) function torvelan_result_rate_by_signature(result, signature) &
                bind(C, name="torvelan_result_rate_by_signature")
            import :: c_ptr, c_char, c_double
            type(c_ptr), value :: result
            character(kind=c_char), intent(in) :: signature(*)
        end function torvelan_result_rate_by_signature

        integer(c_size_t) function torvelan_result_eedf_size(result) bind(C, name="torvelan_result_eedf_size")
            import :: c_ptr, c_size_t
            type(c_ptr), value :: result
        end function torvelan_result_eedf_size
        integer(c_size_t) function torvelan_result_eedf(result, energy_ev, eedf, capacity) &
                bind(C, name="torvelan_result_eedf")
            import :: c_ptr, c_size_t, c_double
            type(c_ptr), value :: result
            real(c_double), intent(out) :: energy_ev(*), eedf(*)
            integer(c_size_t), value :: capacity
        end function torvelan_result_eedf

        integer(c_size_t) function c_strlen(text) bind(C, name="strlen")
            import :: c_ptr, c_size_t
            type(c_ptr), value :: text
        end function c_strlen
    end interface

contains

    ! A text of the library (a C pointer to a NUL-terminated string) as a
    ! Fortran string; "" for a null pointer.
    function torvelan_text(text) result(s)
        type(c_ptr), intent(in) :: text
        character(len=:), allocatable :: s
        character(kind=c_char), pointer :: chars(:)
        integer :: k, n
        if (.not. c_associated(text)) then
            s = ""
            return
        end if
        n = int(c_strlen(text))
        call c_f_pointer(text, chars, [n])
        allocate(character(len=n) :: s)
        do k = 1, n
            s(k:k) = chars(k)
        end do
    end function torvelan_text

    ! A Fortran string as a C string: trailing blanks removed, NUL appended.
    function torvelan_c_text(s) result(c)
        character(len=*), intent(in) :: s
        character(kind=c_char, len=:), allocatable :: c
        c = trim(s) // c_null_char
    end function torvelan_c_text

    ! A message buffer the library filled, up to its NUL.
    function torvelan_message(buffer) result(s)
        character(kind=c_char), intent(in) :: buffer(:)
        character(len=:), allocatable :: s
        integer :: k, n
        n = size(buffer)
        do k = 1, size(buffer)
            if (buffer(k) == c_null_char) then
                n = k - 1
                exit
            end if
        end do
        allocate(character(len=n) :: s)
        do k = 1, n
            s(k:k) = buffer(k)
        end do
    end function torvelan_message

    ! A calculator on the cross sections of a file (torvelan_open with a
    ! Fortran string); c_null_ptr on failure, with the reason in error.
    function torvelan_open_file(path, error) result(calc)
        character(len=*), intent(in) :: path
        character(kind=c_char), intent(out) :: error(:)
        type(c_ptr) :: calc
        character(kind=c_char, len=:), allocatable, target :: c_path
        c_path = torvelan_c_text(path)
        calc = torvelan_open(c_loc(c_path), error, int(size(error), c_size_t))
    end function torvelan_open_file

    ! A calculator on calc's cross sections with one physics option changed
    ! (names and values as for torvelan_with_options); c_null_ptr on failure,
    ! with the reason in error.
    function torvelan_with_option(calc, name, value, error) result(made)
        type(c_ptr), intent(in) :: calc
        character(len=*), intent(in) :: name, value
        character(kind=c_char), intent(out) :: error(:)
        type(c_ptr) :: made
        character(kind=c_char, len=:), allocatable, target :: c_name, c_value
        type(c_ptr) :: names(1), values(1)
        c_name = torvelan_c_text(name)
        c_value = torvelan_c_text(value)
        names(1) = c_loc(c_name)
        values(1) = c_loc(c_value)
        made = torvelan_with_options(calc, 1_c_size_t, names, values, error, int(size(error), c_size_t))
    end function torvelan_with_option

end module torvelan
