"""HDF5 tables of the torvelan command, read back with h5py: the same numbers
as the command's CSV of the same points, bit for bit, laid out over the axes."""

import hashlib
import json
import pathlib
import shutil
import subprocess

import numpy as np
import pytest

import torvelan

from conftest import MAIN_SCRIPT

h5py = pytest.importorskip("h5py")

TORVELAN = MAIN_SCRIPT.parent / "torvelan"
NH3_AIR = "N2=0.7505,O2=0.1995,NH3=0.05"


def run(arguments, cwd):
    done = subprocess.run([str(TORVELAN), *arguments], cwd=cwd, capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stderr
    return done


def dataset_of(h5, column):
    """The dataset of a table column: rate and loss columns lie in groups,
    named by process, with the column's name as an attribute."""
    for group in ("rates", "losses"):
        if group in h5:
            for dataset in h5[group].values():
                if dataset.attrs["column"] == column:
                    return dataset
    return h5[column]


def assert_same_table(h5, csv_table, axes):
    """Every CSV column equals the HDF5 dataset (broadcast over the axes,
    slowest first) flattened in row-major order."""
    shape = tuple(len(h5[name]) for name in axes)
    for column, values in csv_table.items():
        if column == "status":
            stored = h5["status"][...].astype(str).reshape(-1)
            assert list(stored) == list(values)
            continue
        dataset = dataset_of(h5, column)
        if dataset.ndim == 1 and len(axes) > 1:
            # An axis, or a column that varies along one axis only (the mole
            # fractions along the mixtures), with that axis as its scale.
            position = axes.index(column if column in axes else dataset.dims[0][0].name.lstrip("/"))
            view = [1] * len(axes)
            view[position] = shape[position]
            stored = np.broadcast_to(dataset[...].reshape(view), shape).reshape(-1)
        else:
            assert dataset.shape == (shape if axes else (len(values),)), column
            stored = dataset[...].reshape(-1)
        assert np.array_equal(stored, values, equal_nan=True), column


def test_table_over_axes_equals_its_csv_bit_for_bit(tmp_path):
    arguments = ["table", "--en", "1,100,700", "--tgas", "300,600", "--mixture", "air", "--mixture", NH3_AIR,
                 "--columns", "all", "-q"]
    run(arguments + ["-o", "t.csv"], tmp_path)
    run(arguments + ["-o", "t.h5"], tmp_path)
    csv_table = torvelan.read_table(tmp_path / "t.csv")
    with h5py.File(tmp_path / "t.h5", "r") as h5:
        axes = ["mixture", "P_Pa", "Tgas_K", "EN_Td"]
        assert h5["alpha_heat"].shape == (2, 1, 2, 3)
        assert [h5["alpha_heat"].dims[d][0].name for d in range(4)] == ["/" + name for name in axes]
        assert {name: h5[name].attrs["units"] for name in ("EN_Td", "Tgas_K", "P_Pa", "mobility_N")} == {
            "EN_Td": "Td", "Tgas_K": "K", "P_Pa": "Pa", "mobility_N": "1/(V m s)"}
        assert list(h5["mixture"][...].astype(str)) == ["air", NH3_AIR]
        assert_same_table(h5, csv_table, axes)
        # Provenance: the file the numbers came from, and how.
        shipped = (MAIN_SCRIPT.parent / "CS.dat").read_bytes()
        assert h5.attrs["cross_section_sha256"] == hashlib.sha256(shipped).hexdigest()
        assert json.loads(h5.attrs["metadata"])["program"] == "torvelan" and h5.attrs["version"]
        assert list(h5["warnings"][...]) == []
        # A signature holding '/' cannot name a dataset as it is.
        names = [name for group in ("rates", "losses") for name in h5[group]]
        assert all("/" not in name for name in names) and len(names) == 2 * len(torvelan.Calculator().rate_signatures)


def test_swarm_by_mean_energy_and_a_points_file(tmp_path):
    arguments = ["swarm", "--mean-energy", "1,4", "--mixture", "N2=1", "--mixture", "N2=0.8,O2=0.3", "-q"]
    run(arguments + ["-o", "s.csv"], tmp_path)
    done = subprocess.run([str(TORVELAN), *arguments, "-o", "s.h5"], cwd=tmp_path, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    with h5py.File(tmp_path / "s.h5", "r") as h5:
        axes = ["mixture", "Tgas_K", "target_mean_energy_eV"]
        assert h5["target_mean_energy_eV"].attrs["units"] == "eV"
        assert h5["EN_Td"].shape == (2, 1, 2)  # found for each row, not an axis
        assert_same_table(h5, torvelan.read_table(tmp_path / "s.csv"), axes)
        # The renormalised mixture is reported in the file as on standard error.
        assert any("renormalized" in text for text in h5["warnings"][...].astype(str))

    (tmp_path / "points.csv").write_text("EN_Td,Tgas_K,P_Pa,x_N2,x_O2,x_NH3,x_H2,x_H2O\n"
                                         "50,300,101325,0.79,0.21,0,0,0\n-5,300,1e5,1,0,0,0,0\n")
    for output in ("p.csv", "p.h5"):
        # The second point fails (status 1) and is reported as such in both.
        done = subprocess.run([str(TORVELAN), "table", "--points", "points.csv", "-q", "-o", output], cwd=tmp_path,
                              capture_output=True)
        assert done.returncode == 1, done.stderr
    with h5py.File(tmp_path / "p.h5", "r") as h5:
        assert h5["alpha_heat"].shape == (2,)
        assert_same_table(h5, torvelan.read_table(tmp_path / "p.csv"), [])


@pytest.mark.skipif(shutil.which("h5dump") is None, reason="h5dump (hdf5-tools) is not installed")
def test_h5dump_reads_the_layout(tmp_path):
    run(["table", "--en", "10,100", "--mixture", "air", "-q", "-o", "t.h5"], tmp_path)
    header = subprocess.run(["h5dump", "-H", "t.h5"], cwd=tmp_path, capture_output=True, text=True, check=True).stdout
    assert 'DATASET "alpha_heat"' in header and "DIMENSION_LIST" in header
    assert 'ATTRIBUTE "cross_section_sha256"' in header
    assert not pathlib.Path(tmp_path / "t.h5.partial").exists()
